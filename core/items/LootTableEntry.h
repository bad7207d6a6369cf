#pragma once

#include "core/common/Poly.h"
#include "core/items/Reward.h"

namespace archipel {

// One reward of a loot table with its chance weight.
struct LootTableEntry {
    Poly<Reward> reward;
    float chance = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("reward", reward);
        v("chance", chance);
    }
};

}  // namespace archipel
