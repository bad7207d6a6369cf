#pragma once

#include <cstdint>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UnlockBuildingResearchConfig.h"

namespace archipel::testing {

// Completes the researches that unlock building kind `buildingID`, as a player who has researched
// it would have: tests of later buildings start from there.
inline void CompleteUnlockResearch(uint64_t buildingID) {
    if (!App::Player) return;
    ResearchManager& researches = App::Player->researches;
    for (auto* unlock : researches.GetAllConfigs<UnlockBuildingResearchConfig>())
        if (unlock->buildingConfig.id == buildingID && !researches.IsCompleted(unlock->id))
            researches.ForceComplete(unlock->id);
}

}  // namespace archipel::testing
