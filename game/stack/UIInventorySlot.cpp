/*
 * Turns one good's held amount and a slider share into the amount to sell, its value and the texts
 * for them. Only the id and the share are kept; the held amount is read from the player's
 * inventory on every call, so the results follow the inventory without a refresh. SellAmount feeds
 * the value, both texts and Sell, so what is shown and what is sold come from the same
 * computation.
 */
#include "game/stack/UIInventorySlot.h"

#include <cmath>

#include "core/app/App.h"
#include "core/common/MRnd.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/Item.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "game/stack/StackData.h"

namespace archipel {

void UIInventorySlot::Set(const Item& item) {
    Set(item.ID());
}

void UIInventorySlot::Set(uint64_t id) {
    if (id != itemID) slider = kDefaultSlider;
    itemID = id;
}

void UIInventorySlot::SetSlider(float value) {
    // NaN fails both comparisons below and would be stored as it is.
    if (std::isnan(value)) return;
    slider = value < 0.f ? 0.f : (value > 1.f ? 1.f : value);
}

void UIInventorySlot::SetAmount(double units) {
    const double held = HeldAmount();
    // The negated test also rejects NaN and keeps the division below from dividing by zero.
    if (!(held > 0.0) || std::isnan(units)) return;
    // The chosen amount rounds to the nearest unit, so the share's float error does not show.
    SetSlider(static_cast<float>(units / held));
}

double UIInventorySlot::HeldAmount() const {
    return App::Player ? App::Player->inventory.GetAmount(itemID) : 0.0;
}

// With 37 held and the slider at 0.1 the product 3.7 rounds to 4; with 5 held, 0.5 is raised to 1.
double UIInventorySlot::SellAmount() const {
    const double held = HeldAmount();
    if (!(held > 0.0)) return 0.0;
    // The clamp's lower bound wins over its upper one: a part of one unit still offers one.
    return MRnd::RoundByNearest(MRnd::Clamp(held * slider, 1.0, held), 1.0);
}

double UIInventorySlot::SellValue() const {
    return StackData::SellValue(itemID, SellAmount());
}

std::string UIInventorySlot::Title() const {
    const ItemConfig* config = ItemDatabase::FindAnywhere(itemID);
    return config ? Lang::GetText(config->title) : std::string();
}

std::string UIInventorySlot::Icon() const {
    const ItemConfig* config = ItemDatabase::FindAnywhere(itemID);
    return config ? config->icon : std::string();
}

std::string UIInventorySlot::SellText() const {
    return LanguageExtensions::Format("SELL: {0}/{1}", NumberUtils::ToPrice(SellAmount()),
                                      NumberUtils::ToPrice(HeldAmount()));
}

std::string UIInventorySlot::GetText() const {
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    // Without an icons configuration the text loses its icon but still shows the value.
    const std::string icon = icons ? icons->GetIconText(StackData::SoftCurrencyID()) : std::string();
    return LanguageExtensions::Format("to get: {0}{1}", icon, NumberUtils::ToPrice(SellValue()));
}

bool UIInventorySlot::Sell() {
    if (!App::Player) return false;
    return StackData::Sell(App::Player->inventory, itemID, SellAmount());
}

bool UIInventorySlot::SellAll() {
    if (!App::Player) return false;
    // The held amount goes in unrounded: 2.4 held is offered as 2.4, while Sell with the slider at
    // 1 offers 2.
    return StackData::Sell(App::Player->inventory, itemID, HeldAmount());
}

nlohmann::ordered_json UIInventorySlot::Describe() const {
    nlohmann::ordered_json out;
    out["item"] = itemID;
    out["title"] = Title();
    out["icon"] = Icon();
    out["held"] = HeldAmount();
    out["slider"] = slider;
    out["n"] = SellAmount();
    out["sellText"] = SellText();
    out["getText"] = GetText();
    return out;
}

}  // namespace archipel
