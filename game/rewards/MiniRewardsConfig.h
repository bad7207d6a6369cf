#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/configs/ScriptableConfig.h"
#include "core/items/ItemReward.h"

namespace archipel {

// One possible payout of a found mini reward with its chance weight.
struct WeightedReward {
    ItemReward reward;
    float weight = 1.f;

    template <class V>
    void Fields(V& v) {
        v("reward", reward);
        v("weight", weight);
        if constexpr (std::is_same_v<V, FieldReader>)
            if (!std::isfinite(weight) || weight < 0.f) v.FailAt("weight", "expected a weight of 0 or more");
    }
};

// What the small rewards found on the island pay and how long they stay.
class MiniRewardsConfig : public ConfigOf<MiniRewardsConfig> {
public:
    // Seconds a mini reward stays visible.
    int32_t duration = 10;
    std::vector<WeightedReward> rewards;
    // Authored but read by nothing.
    int32_t spawnChance = 0;
    int32_t minSecondsAfterGameStart = 0;
    int32_t minSecondsBetweenRewards = 0;

    // A reward drawn by weight; none when the list is empty.
    const ItemReward* GetReward() const;

    template <class V>
    void Fields(V& v) {
        v("duration", duration);
        v("rewards", rewards);
        v("spawnChance", spawnChance);
        v("minSecondsAfterGameStart", minSecondsAfterGameStart);
        v("minSecondsBetweenRewards", minSecondsBetweenRewards);
        if constexpr (std::is_same_v<V, FieldReader>)
            if (duration < 1) v.FailAt("duration", "expected a mini reward to stay 1 second or more");
    }
};

}  // namespace archipel
