#pragma once

#include <cstdint>

#include "core/common/Fields.h"

namespace archipel {

class Inventory;

// The storage record, saved inside the inventory. The stored goods themselves are ordinary
// inventory entries whose kind is added to the stack; this record only holds the capacity.
class StackData {
public:
    int32_t level = 0;
    double capacity = 10.0;

    // Sum of the amounts of every entry of `inventory` whose kind occupies the stack (all such
    // kinds share one capacity).
    static double ItemsCount(const Inventory& inventory);
    // ItemsCount / capacity, in single precision as the widgets show it.
    float Progress(const Inventory& inventory) const;
    bool IsFull(const Inventory& inventory) const;

    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("capacity", capacity);
    }
};

}  // namespace archipel
