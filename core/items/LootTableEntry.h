#pragma once

#include <cmath>
#include <type_traits>

#include "core/common/Fields.h"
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
        if constexpr (std::is_same_v<V, FieldReader>)
            if (!std::isfinite(chance) || chance < 0.f)
                v.FailAt("chance", "expected a chance weight of 0 or more");
    }
};

}  // namespace archipel
