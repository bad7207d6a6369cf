#pragma once

#include <cstdint>

#include "core/items/Price.h"
#include "core/items/StackRecord.h"

namespace archipel {

class Inventory;
class StackConfig;

// The storage record, saved inside the inventory. The stored goods themselves are ordinary
// inventory entries whose kind is added to the stack; this record only holds the capacity (its
// saved fields and the fill values are the inventory's StackRecord).
class StackData : public StackRecord {
public:
    // Makes the inventory keep records of this kind.
    static void Install();
    // The inventory's storage record; nullptr before the inventory is initialised.
    static StackData* Of(Inventory& inventory);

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
};

}  // namespace archipel
