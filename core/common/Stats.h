#pragma once

#include "core/common/Stat.h"

namespace archipel {

// Game-wide multipliers.
struct Stats {
    // Scales the payouts of the monster-fight mini-game and of mini rewards.
    static Stat MiniGameRewardsMlt;
};

}  // namespace archipel
