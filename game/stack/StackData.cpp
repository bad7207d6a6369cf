#include "game/stack/StackData.h"

#include "core/items/Inventory.h"
#include "core/items/ItemConfig.h"

namespace archipel {

double StackData::ItemsCount(const Inventory& inventory) {
    double count = 0.0;
    for (const auto& [id, item] : inventory.items) {
        // Entries of kinds no longer in the content take no room.
        const ItemConfig* config = item.FindConfig();
        if (config && config->isAddedToStack) count += item.amount;
    }
    return count;
}

float StackData::Progress(const Inventory& inventory) const {
    return static_cast<float>(ItemsCount(inventory)) / static_cast<float>(capacity);
}

bool StackData::IsFull(const Inventory& inventory) const {
    return ItemsCount(inventory) >= capacity;
}

}  // namespace archipel
