#pragma once

#include <vector>

#include "core/items/LootTableEntry.h"

namespace archipel {

// Weighted rewards of which one is drawn (chests, the passing ship).
struct LootTable {
    std::vector<LootTableEntry> entries;

    template <class V>
    void Fields(V& v) {
        v("entries", entries);
    }
};

}  // namespace archipel
