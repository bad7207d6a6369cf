#pragma once

#include "core/common/Mod.h"
#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "core/items/ItemConfig.h"
#include "core/items/Requirement.h"

namespace archipel {

class Inventory;

// Met while the player holds at least Amount() of one item kind.
class ItemRequirement : public PolyOf<ItemRequirement, Requirement> {
public:
    ConfigRef<ItemConfig> item;
    // The authored amount, before the modifier.
    double amount = 0.0;
    // Not authored: scales the amount (research materials grow with the research level). It is a
    // plain member, so it always exists and starts at 1.
    Mod amountMod;

    ItemRequirement() = default;
    ItemRequirement(ConfigRef<ItemConfig> itemConfig, double baseAmount)
        : item(itemConfig), amount(baseAmount) {}

    const ItemConfig* Config() const { return item.Get(); }
    double BaseAmount() const { return amount; }
    // amount x the modifier's multiplier (which reads clamped to 1 ... 100 000).
    double Amount() const;
    Mod& AmountMod() { return amountMod; }
    const Mod& AmountMod() const { return amountMod; }
    // Replaces the authored amount.
    void SetAmount(double value) { amount = value; }

    bool IsMet() const override;
    bool IsMet(const Inventory& inventory) const;

    // Removes Amount() of the item from the player's inventory; nothing is removed (false) when the
    // player holds less, or when there is no player.
    bool RemoveFromPlayer() const;
    bool RemoveFrom(Inventory& inventory) const;

    template <class V>
    void Fields(V& v) {
        v("item", item);
        v("amount", amount);
    }
};

}  // namespace archipel
