#include "game/levels/LevelManager.h"

#include "core/configs/LevelsConfig.h"
#include "core/configs/MasterConfig.h"

namespace archipel {

void LevelManager::Initialize() {
    auto* registry = MasterConfig::Current();
    levelsConfig_ = registry ? registry->Get<LevelsConfig>() : nullptr;
}

}  // namespace archipel
