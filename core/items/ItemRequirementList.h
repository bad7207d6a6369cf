#pragma once

#include <vector>

#include "core/items/ItemRequirement.h"

namespace archipel {

class Inventory;

// Items that must all be held, and are paid together (research materials).
class ItemRequirementList {
public:
    // Held by value: an item requirement is a plain record, so an entry cannot be missing (an
    // authored null is a load error at its place).
    std::vector<ItemRequirement> requiredItems;

    // True when every entry is met; the walk stops at the first unmet one.
    bool AreMet() const;
    bool AreMet(const Inventory& inventory) const;
    // RemoveFromPlayer() of every entry in list order, each on its own: callers check AreMet()
    // first, an entry the player cannot pay is skipped and the others are still paid.
    void RemoveFromPlayer() const;
    void RemoveFrom(Inventory& inventory) const;
    // Authoring aid: appends an empty entry and returns it.
    ItemRequirement& AddNewItem();

    template <class V>
    void Fields(V& v) {
        v("requiredItems", requiredItems);
    }
};

}  // namespace archipel
