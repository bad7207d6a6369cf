/*
 * Drives a panel that sells one good, in a chosen amount or all of it. Set picks the good, copies
 * its title and icon, resets the slider and then updates the texts and the visible objects;
 * SetSlider updates only the texts. The texts are stored rather than computed on reading, so a
 * change of good or slider has to go through these methods.
 */
#include "game/stack/UISellResourceWidget.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Log.h"
#include "core/common/MRnd.h"
#include "core/common/NumberUtils.h"
#include "core/items/Inventory.h"
#include "core/items/Item.h"
#include "core/items/ItemDatabase.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UIFields.h"
#include "game/stack/StackData.h"

namespace archipel {

void UISellResourceWidget::Awake() {
    noItemContent = UIFields::Resolve(*this, noItemPath_, "noItemContent");
    sliderObject = UIFields::Resolve(*this, sliderPath_, "sliderObject");
    buttons = UIFields::Resolve(*this, buttonsPath_, "buttons");
    // Applies the current state to the objects just resolved; a Set that ran earlier had none to
    // switch.
    ShowContent();
}

void UISellResourceWidget::Set(const Item* item) {
    Set(item ? item->ID() : 0);
}

void UISellResourceWidget::Set(uint64_t id) {
    // Stored first because HeldAmount reads it.
    itemID = id;
    const double held = HeldAmount();
    hasItem = id != 0 && held > 0.0;
    const ItemConfig* config = hasItem ? ItemDatabase::FindAnywhere(id) : nullptr;
    title = config ? Lang::GetText(config->title) : std::string();
    icon = config ? config->icon : std::string();
    // One unit or less leaves nothing to choose, so the slider starts full. Otherwise it starts at
    // half: 5 held selects 2.5, rounded up to 3.
    slider = held <= 1.0 ? 1.f : 0.5f;
    RefreshTexts();
    ShowContent();
}

void UISellResourceWidget::SetSlider(float value) {
    if (std::isnan(value)) return;
    slider = value < 0.f ? 0.f : (value > 1.f ? 1.f : value);
    RefreshTexts();
}

double UISellResourceWidget::HeldAmount() const {
    return App::Player && itemID != 0 ? App::Player->inventory.GetAmount(itemID) : 0.0;
}

double UISellResourceWidget::SelectedAmount() const {
    const double held = HeldAmount();
    if (!hasItem || !(held > 0.0)) return 0.0;
    // The lower bound makes a slider at 0 still select one unit. The upper bound matters for
    // fractions: 2.5 held at full slider rounds up to 3 and is cut back to 2.5.
    return MRnd::Clamp(std::ceil(held * slider), 1.0, held);
}

void UISellResourceWidget::RefreshTexts() {
    if (!hasItem) {
        sellSelectedText.clear();
        sellAllText.clear();
        return;
    }
    sellSelectedText = NumberUtils::ToPrice(StackData::SellValue(itemID, SelectedAmount()));
    sellAllText = NumberUtils::ToPrice(StackData::SellValue(itemID, HeldAmount()));
}

void UISellResourceWidget::ShowContent() {
    if (auto* object = noItemContent.Get()) object->SetActive(!hasItem);
    if (auto* object = sliderObject.Get()) object->SetActive(hasItem);
    if (auto* object = buttons.Get()) object->SetActive(hasItem);
}

bool UISellResourceWidget::SellSelected() {
    if (!hasItem || !App::Player) return false;
    // After a sale, Set also resets the slider, so the share chosen before does not carry over to
    // the rest.
    const bool sold = StackData::Sell(App::Player->inventory, itemID, SelectedAmount());
    // What is left is shown afresh (or the no-item content once it is gone).
    if (sold) Set(itemID);
    return sold;
}

bool UISellResourceWidget::SellAll() {
    if (!hasItem || !App::Player) return false;
    const bool sold = StackData::Sell(App::Player->inventory, itemID, HeldAmount());
    if (sold) Set(itemID);
    return sold;
}

}  // namespace archipel
