/*
 * Measures how full the storage is by summing the inventory's amounts afresh on each call, so
 * there is no running total to keep in step.
 */
#include "core/items/StackRecord.h"

#include "core/items/Inventory.h"
#include "core/items/ItemConfig.h"

namespace archipel {

std::unique_ptr<StackRecord> StackRecord::Create() {
    // A maker that returns null falls back to the plain record, so callers get a record either
    // way.
    if (create)
        if (auto record = create()) return record;
    return std::make_unique<StackRecord>();
}

double StackRecord::ItemsCount(const Inventory& inventory) {
    double count = 0.0;
    for (const auto& [id, item] : inventory.items) {
        // Entries of kinds no longer in the content take no room.
        const ItemConfig* config = item.FindConfig();
        if (config && config->isAddedToStack) count += item.amount;
    }
    return count;
}

float StackRecord::Progress(const Inventory& inventory) const {
    // 25 items at capacity 50 give 0.5; the value is not clamped and passes 1 when the stack is
    // overfull.
    return static_cast<float>(ItemsCount(inventory)) / static_cast<float>(capacity);
}

bool StackRecord::IsFull(const Inventory& inventory) const {
    return ItemsCount(inventory) >= capacity;
}

}  // namespace archipel
