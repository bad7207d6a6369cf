/*
 * Keeps a plot's price label in step with the save. Set binds the plot and subscribes to slot
 * purchases and item changes; both lead to Setup, which reads the slot price and the inventory
 * afresh and writes the result into the label and the two coin objects. Until Set has supplied a
 * plot, Setup hides everything.
 */
#include "game/levels/LevelSlotPriceComponent.h"

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "game/levels/LevelSlotComponent.h"

namespace archipel {

void LevelSlotPriceComponent::Set(LevelSlotComponent* slot) {
    slot_ = slot;
    currencyID = App::Player ? App::Player->levels.GetSlotPrice().currency.id : 0;
    // Dropping the old subscriptions lets Set run again for another plot without each event
    // redrawing the label twice.
    subscriptions_.Clear();
    subscriptions_.Add(Events::OnLevelSlotBought, [this](int32_t) { Setup(); });
    // Item changes arrive for every item, so only those in the price's currency cause a redraw.
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t id) {
        if (id == currencyID) Setup();
    });
    Setup();
}

void LevelSlotPriceComponent::Setup() {
    auto* slot = slot_.Get();
    auto* look = gameObject().GetComponent<engine::SpriteRenderer>();
    auto* active = gameObject().Find(coinActive);
    auto* inactive = gameObject().Find(coinInactive);
    visible = slot && App::Player && !slot->IsBought();
    if (!visible) {
        if (look) look->SetEnabled(false);
        if (active) active->SetActive(false);
        if (inactive) inactive->SetActive(false);
        return;
    }
    const Price price = App::Player->levels.GetSlotPrice();
    // The price may have moved on to another currency since the label was set.
    currencyID = price.currency.id;
    affordable = App::Player->inventory.HasEnough(price);
    text = NumberUtils::ToPrice(price.amount);
    if (look) {
        look->SetEnabled(true);
        look->label = text;
        look->color = affordable ? activeColor : inactiveColor;
    }
    if (active) active->SetActive(affordable);
    if (inactive) inactive->SetActive(!affordable);
}

void LevelSlotPriceComponent::OnDestroy() {
    subscriptions_.Clear();
}

}  // namespace archipel
