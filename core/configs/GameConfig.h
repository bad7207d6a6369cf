#pragma once

#include <vector>

#include "core/common/Poly.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/Reward.h"

namespace archipel {

// Game-wide authored values.
class GameConfig : public ConfigOf<GameConfig> {
public:
    // Given once to a new player, in list order.
    std::vector<Poly<Reward>> startingItems;

    template <class V>
    void Fields(V& v) {
        v("startingItems", startingItems);
    }
};

}  // namespace archipel
