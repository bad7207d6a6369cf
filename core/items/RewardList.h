#pragma once

#include <vector>

#include "core/common/Poly.h"
#include "core/items/Reward.h"

namespace archipel {

// Rewards granted together.
class RewardList {
public:
    std::vector<Poly<Reward>> rewards;

    // Executes every reward in list order.
    void Claim();

    template <class V>
    void Fields(V& v) {
        v("rewards", rewards);
    }
};

}  // namespace archipel
