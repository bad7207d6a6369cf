#pragma once

#include <cstdint>

#include "core/common/Fields.h"
#include "core/items/Price.h"

namespace archipel {

class Inventory;
class StackConfig;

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

    // The storage configuration of the running content, looked up on every call (not saved).
    const StackConfig* Config() const;
    // A copy of the configured price; every upgrade costs the same. Empty without a configuration.
    Price UpgradePrice() const;
    // Adds one level and slotsPerLevel of capacity. With `pay`, the player's inventory pays the
    // price first; when it cannot, the not-enough window opens and nothing changes.
    bool Upgrade(bool pay);

    // Sells `amount` units of a stack good from `inventory` for its value in soft currency, in one
    // exchange. False, with nothing changed, for an unknown or non-stack item, an amount that is
    // not positive or more than is held.
    static bool Sell(Inventory& inventory, uint64_t itemID, double amount);
    // What selling `amount` units pays, in whole soft currency (halves to even).
    static double SellValue(uint64_t itemID, double amount);
    // The soft currency of the running game: the scene manager's, else the icons configuration's.
    static uint64_t SoftCurrencyID();

    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("capacity", capacity);
    }
};

}  // namespace archipel
