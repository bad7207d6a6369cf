#include "game/arena/UnitManager.h"

namespace archipel {

void UnitManager::Initialize() {
    useOneInstancePerConfig = false;
    DataHolder::Initialize();
}

UnitData* UnitManager::CreateData(uint64_t tplID, bool addToDatas) {
    UnitData* data = DataHolder::CreateData(tplID, addToDatas);
    if (auto* config = data->Config()) data->stats = config->stats;
    return data;
}

}  // namespace archipel
