#pragma once

#include <cstdint>

namespace archipel {

// The kind of deed an achievement counts. The balance keeps constants per kind, so the kind lives
// with the configurations; the achievements feature names it AchievementConfig::Type.
enum class AchievementType : int32_t {
    AnimalsFound = 0,
    ChestsFound = 1,
    MonsterKilled = 2,
    InvestmentsMade = 3,
    ExpeditionsCompleted = 4,
    ResearchDone = 5,
    GeneratorUpgraded = 6,
};

}  // namespace archipel
