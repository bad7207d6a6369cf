#pragma once

#include <vector>

#include "core/items/LootTableEntry.h"

namespace archipel {

// Weighted rewards of which one is drawn (chests, the passing ship).
struct LootTable {
    std::vector<LootTableEntry> entries;

    // One entry's reward by its chance weight (running sums in single precision, the first sum
    // that reaches a uniform draw times the total); none for an empty table, when rounding leaves
    // the draw above every sum, or when the drawn entry holds no reward. Weights need not add up to
    // anything in particular.
    const Reward* Pick() const;

    template <class V>
    void Fields(V& v) {
        v("entries", entries);
    }
};

}  // namespace archipel
