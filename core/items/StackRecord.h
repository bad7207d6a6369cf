#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace archipel {

class Inventory;

// The storage record as the inventory sees it, saved inside the inventory record: the capacity
// that limits the stack goods (the entries whose kind isAddedToStack) and the number of capacity
// upgrades bought. The storage feature derives its record from this and installs `create`, so the
// inventory holds the feature's record without depending on the feature.
class StackRecord {
public:
    int32_t level = 0;
    double capacity = 10.0;

    // Makes the record of a new or a loaded inventory; installed by the storage feature.
    static inline std::function<std::unique_ptr<StackRecord>()> create;

    virtual ~StackRecord() = default;

    // The installed maker's record, else a plain one.
    static std::unique_ptr<StackRecord> Create();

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
