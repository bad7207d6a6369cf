/*
 * Scans the achievement list in order; the returned pointer aims into that vector, so changing the
 * list can invalidate it.
 */
#include "core/configs/BalanceConfig.h"

namespace archipel {

const AchievementWrapper* BalanceConfig::GetAchievementConstants(AchievementType type) const {
    for (const auto& constants : achievements)
        if (constants.type == type) return &constants;
    return nullptr;
}

}  // namespace archipel
