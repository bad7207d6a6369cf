/*
 * Shows one special offer in a window and starts its purchase. The popup keeps only the offer's
 * id; the Buy action, the reason it is unavailable and the display each look the offer up again
 * through CurrentOffer, so they follow the player's current records. Display fills a temporary
 * UISpecialOfferSlot and copies its texts and icons. The window closes when Buy is pressed, when a
 * purchase ends, or when Set gets no usable offer.
 */
#include "game/rewards/UISpecialOfferPopup.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemDatabase.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/rewards/OffersManager.h"
#include "game/rewards/UIOfferSlot.h"
#include "game/rewards/UISpecialOfferSlot.h"

namespace archipel {

UISpecialOfferPopup::UISpecialOfferPopup() {
    AddButton(
        "Buy",
        [this](const std::vector<std::string>&) {
            const Offer* offer = CurrentOffer();
            if (!offer) return;
            // The id is copied before Close, so the purchase depends neither on the popup's state
            // nor on the record pointer afterwards.
            const uint64_t id = offer->ID();
            // The popup gives way to the confirmation and the store.
            if (auto* manager = Manager()) manager->Close(*this);
            UIOfferSlot::ConfirmAndBuy(id);
        },
        "Buy");
    FindButton("Buy")->unavailable = [this]() -> std::string {
        const Offer* offer = CurrentOffer();
        return offer ? UIOfferSlot::WhyNot(*offer) : Lang::GetText("No offer");
    };
}

void UISpecialOfferPopup::Load(const nlohmann::json& fields) {
    UIWindow::Load(fields);
    // Set clamps the style to 0 ... slotCount_ - 1. An authored count of 0 would put the upper
    // bound below the lower one, which std::clamp does not allow.
    slotCount_ = std::max(1, slotCount_);
}

void UISpecialOfferPopup::OnEnable() {
    UIWindow::OnEnable();
    // The handler does not look at which offer was bought or how the purchase ended.
    subscriptions_.Add(Events::OnOfferPurchaseEnded, [this] {
        if (auto* manager = Manager(); manager && IsOpen()) manager->Close(*this);
    });
}

void UISpecialOfferPopup::OnDisable() {
    subscriptions_.Clear();
    UIWindow::OnDisable();
}

void UISpecialOfferPopup::Set(Offer* offer) {
    const auto* config = offer ? offer->Config() : nullptr;
    if (!config) {
        offerID = 0;
        if (auto* manager = Manager()) manager->Close(*this);
        return;
    }
    offerID = offer->ID();
    // With two layouts, style 5 gives index 1 and style -1 gives index 0.
    slotIndex = std::clamp(config->uiSlotStyleIndex, 0, slotCount_ - 1);
}

Offer* UISpecialOfferPopup::CurrentOffer() const {
    if (!App::Player) return nullptr;
    // Opened by the menu without an offer: the chain's current one.
    if (offerID == 0) return App::Player->offers.offersChain.GetCurrentOffer();
    auto it = App::Player->offers.datas.find(offerID);
    // The pointer leads into the player's own records, so it is looked up for each use and not
    // stored.
    return it == App::Player->offers.datas.end() ? nullptr : &it->second;
}

void UISpecialOfferPopup::DescribeContent(nlohmann::ordered_json& content) const {
    content["offerID"] = offerID;
    content["slotIndex"] = slotIndex;
}

WindowDisplay UISpecialOfferPopup::Display() const {
    WindowDisplay display;
    display.closable = true;
    // The offer as its slot shows it.
    UISpecialOfferSlot slot;
    // A null offer leaves the slot hidden; the display then has the window's own title and no Buy
    // button.
    slot.Set(CurrentOffer());
    if (!slot.visible) {
        display.title = Title();
        return display;
    }
    display.title = slot.txtTitle;
    display.text = slot.txtTimer;
    auto& contents = display.Section(Lang::GetText("Contents"));
    for (const ItemAmount& icon : slot.icons) {
        const auto* item = App::Items ? App::Items->Find(icon.itemID) : nullptr;
        if (!item) continue;
        DisplayRow row;
        row.key = std::to_string(icon.itemID);
        row.itemID = icon.itemID;
        row.label = Lang::GetText(item->title);
        row.value = NumberUtils::Format(icon.amount);
        contents.rows.push_back(std::move(row));
    }
    DisplayButton buy = DisplayButtonOf("Buy");
    buy.args = {std::to_string(slot.offerID)};
    // The slot's text is empty while the store is not running, and the button then keeps its
    // default label.
    if (!slot.btnText.empty()) buy.label = slot.btnText;
    display.buttons.push_back(std::move(buy));
    return display;
}

}  // namespace archipel
