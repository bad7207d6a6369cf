#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/items/RewardList.h"

namespace archipel {

// One arena battle: the island it is fought on, the enemy squad and what each outcome pays.
struct BattleScenario {
    // The level (island) loaded as the arena.
    uint64_t levelTplID = 0;
    // Name of the squad template; its child unit bodies are the enemies.
    std::string enemySquad;
    // Paid after a win or a loss; absent: the configuration's default rewards.
    std::optional<RewardList> winRewards;
    std::optional<RewardList> loseRewards;

    template <class V>
    void Fields(V& v) {
        v("levelTplID", levelTplID);
        v("enemySquad", enemySquad);
        v("winRewards", winRewards);
        v("loseRewards", loseRewards);
    }
};

}  // namespace archipel
