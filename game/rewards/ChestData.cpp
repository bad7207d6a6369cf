/*
 * Decides whether a chest can be opened and takes the payment, from the record's saved free time,
 * its configuration and the current player's inventory. Pay and CanBeOpened both test the free
 * state first, then a held key, then the currency price. Without a configuration a chest is
 * neither free nor payable.
 */
#include "game/rewards/ChestData.h"

#include "core/app/App.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/UINotEnoughPopup.h"

namespace archipel {

namespace {
Inventory* ChestInventory() {
    return App::Player ? &App::Player->inventory : nullptr;
}
}  // namespace

bool ChestData::IsFree() const {
    const auto* config = Config();
    return config && config->canBeFree && Epoch::Timestamp() >= nextFreeTimestamp;
}

int64_t ChestData::FreeInSeconds() const {
    return Epoch::Duration(nextFreeTimestamp);
}

double ChestData::KeyCount() const {
    const auto* config = Config();
    auto* inventory = ChestInventory();
    if (!config || !inventory || config->keyPrice.currency.id == 0) return 0.0;
    return inventory->GetAmount(config->keyPrice.currency.id);
}

bool ChestData::PlayerHasKey() const {
    return KeyCount() > 0.0;
}

void ChestData::ResetFreeTimer() {
    const auto* config = Config();
    const int64_t hours = config ? config->freeEveryHours : 0;
    // With 6 hours and a clock at 1000 the chest is free again at 22600. Negative hours or a
    // missing configuration count as 0, which makes the next free time now.
    nextFreeTimestamp = Epoch::Timestamp() + Epoch::HoursToSeconds(hours < 0 ? 0 : hours);
}

bool ChestData::Pay() {
    if (IsFree()) return true;
    const auto* config = Config();
    auto* inventory = ChestInventory();
    if (!config || !inventory) return false;
    // Holding a key, not affording the key price, makes the choice, so a failed key spend does not
    // fall back to currency.
    const Price& price = PlayerHasKey() ? config->keyPrice : config->currencyPrice;
    // A price without a currency would open the chest for nothing.
    if (price.currency.id == 0) return false;
    return inventory->Spend(price);
}

bool ChestData::CanBeOpened(bool showNotEnough) const {
    if (IsFree() || PlayerHasKey()) return true;
    const auto* config = Config();
    auto* inventory = ChestInventory();
    if (config && inventory && config->currencyPrice.currency.id != 0 &&
        inventory->HasEnough(config->currencyPrice))
        return true;
    if (showNotEnough && config) UINotEnoughPopup::Show(config->currencyPrice);
    return false;
}

}  // namespace archipel
