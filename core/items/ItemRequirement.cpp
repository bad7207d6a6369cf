/*
 * Checks and takes the required items, using the same scaled Amount() for both, so the two agree
 * while the modifier is unchanged.
 */
#include "core/items/ItemRequirement.h"

#include "core/app/App.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"

namespace archipel {

// An authored 10 with a multiplier of 1.5 requires 15.
double ItemRequirement::Amount() const {
    return amount * static_cast<double>(amountMod.Multiplier());
}

bool ItemRequirement::IsMet() const {
    // Without a player nothing is held.
    return App::Player && IsMet(App::Player->inventory);
}

bool ItemRequirement::IsMet(const Inventory& inventory) const {
    return inventory.HasEnough(item.id, Amount());
}

bool ItemRequirement::RemoveFromPlayer() const {
    return App::Player && RemoveFrom(App::Player->inventory);
}

bool ItemRequirement::RemoveFrom(Inventory& inventory) const {
    return inventory.RemoveItem(item.id, Amount());
}

}  // namespace archipel
