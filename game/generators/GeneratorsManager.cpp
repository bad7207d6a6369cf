#include "game/generators/GeneratorsManager.h"

namespace archipel {

void GeneratorsManager::Initialize() {
    useOneInstancePerConfig = false;
    DataHolder::Initialize();
}

}  // namespace archipel
