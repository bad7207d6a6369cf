/*
 * Applies the check or the payment to each entry in turn, either for the current player or for a
 * given inventory.
 */
#include "core/items/ItemRequirementList.h"

#include "core/items/Inventory.h"

namespace archipel {

bool ItemRequirementList::AreMet() const {
    for (const auto& requirement : requiredItems)
        if (!requirement.IsMet()) return false;
    // An empty list is met.
    return true;
}

bool ItemRequirementList::AreMet(const Inventory& inventory) const {
    for (const auto& requirement : requiredItems)
        if (!requirement.IsMet(inventory)) return false;
    return true;
}

void ItemRequirementList::RemoveFromPlayer() const {
    for (const auto& requirement : requiredItems) requirement.RemoveFromPlayer();
}

void ItemRequirementList::RemoveFrom(Inventory& inventory) const {
    for (const auto& requirement : requiredItems) requirement.RemoveFrom(inventory);
}

// The reference is valid only until the vector grows again, so fill the entry before adding
// another.
ItemRequirement& ItemRequirementList::AddNewItem() {
    return requiredItems.emplace_back();
}

}  // namespace archipel
