/*
 * Shows an item's picture and amount and keeps them current through the item-changed event. The
 * three setters share Apply, which stores the values and subscribes; later events for the same
 * item refresh the text or the colour, depending on the state.
 */
#include "core/ui/ItemIcon.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemDatabase.h"
#include "core/save/Player.h"
#include "core/ui/UIEnumText.h"

namespace archipel {

namespace {
double Held(uint64_t id) {
    // Without a player nothing is held, so a positive requirement shows as not met.
    return App::Player ? App::Player->inventory.GetAmount(id) : 0.0;
}
}  // namespace

void ItemIcon::SetAmount(uint64_t id, double value) {
    Apply(id, value, State::Normal);
}

void ItemIcon::SetRequiredAmount(uint64_t id, double value) {
    Apply(id, value, State::RequiredAmount);
}

void ItemIcon::SetConstantAmount(uint64_t id, double value) {
    Apply(id, value, State::ConstantAmount);
}

void ItemIcon::Apply(uint64_t id, double value, State newState) {
    itemID = id;
    amount = value;
    state = newState;
    // Subscribes once per icon; otherwise each new amount would add another handler.
    if (subscriptions_.Size() == 0)
        subscriptions_.Add(Events::OnItemChanged, [this](uint64_t changed) { OnItemChanged(changed); });
    const auto* config = ItemDatabase::FindAnywhere(id);
    image.sprite = config ? config->icon : std::string();
    txtAmount.text = NumberUtils::Format(amount);
    Colour();
}

void ItemIcon::Colour() {
    if (state == State::RequiredAmount)
        txtAmount.color = Held(itemID) >= amount ? requiredAmountMet : requiredAmountNotMet;
    else
        txtAmount.color = UIColor::White();
}

void ItemIcon::OnItemChanged(uint64_t id) {
    if (id != itemID) return;
    switch (state) {
        case State::Normal:
            // The amount given to SetAmount is shown until the item first changes; from then on
            // the held amount replaces it.
            amount = Held(itemID);
            txtAmount.text = NumberUtils::Format(amount);
            break;
        case State::RequiredAmount:
            // Here amount is the requirement, so only the colour may change.
            Colour();
            break;
        case State::ConstantAmount:
            break;
    }
}

OrderedJson ItemIcon::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["itemID"] = itemID;
    out["picture"] = image.sprite;
    out["label"] = txtAmount.text;
    out["labelColor"] = txtAmount.color.ToHex();
    out["state"] = std::string(UIEnumText::Name(state, kStateNames));
    return out;
}

}  // namespace archipel
