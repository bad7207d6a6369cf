#pragma once

#include "core/items/LootTable.h"

namespace archipel {

// The balance settings of the ship that sails past the island.
struct ShipPassageOptions {
    // What a tap on the passing ship grants.
    LootTable rewards;
    float showEverySeconds = 60.0f;

    template <class V>
    void Fields(V& v) {
        v("rewards", rewards);
        v("showEverySeconds", showEverySeconds);
    }
};

}  // namespace archipel
