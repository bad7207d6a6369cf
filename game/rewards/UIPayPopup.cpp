/*
 * Lets the player pay a list of goods in steps and tells the caller when the list is complete. Set
 * stores the caller's finder, price and callback, then Refresh rebuilds the slots from them;
 * AddItem pays in and refreshes again. Display and DescribeContent read those prepared slots, so a
 * change to the lists shows after the next Refresh. The paid list is fetched through the finder at
 * each use instead of being kept as a pointer.
 */
#include "game/rewards/UIPayPopup.h"

#include <algorithm>
#include <stdexcept>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/items/ItemDatabase.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/rewards/UIOfferSlot.h"

namespace archipel {

UIPayPopup::UIPayPopup() {
    AddButton(
        "Add",
        [this](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Add ITEM");
            // Accepts what the config resolver understands; Display sends the item's name, or its
            // id as text when the config is not found.
            const uint64_t id = ConfigResolver().Resolve<ItemConfig>(args[0], "item").id;
            if (!AddItem(id)) throw std::runtime_error("nothing of that item can be paid now");
        },
        "Add");
    AddButton(
        "Pay",
        [this](const std::vector<std::string>&) {
            // Checked again here, as the caller's callback relies on the whole price being paid.
            if (!IsPayedUp()) throw std::runtime_error("the price is not paid up yet");
            if (onPay) onPay();
        },
        "Pay");
    // The same test as in the handler, given as a reason text; an empty string means the button
    // can be used.
    FindButton("Pay")->unavailable = [this]() -> std::string {
        return IsPayedUp() ? std::string() : Lang::GetText("Add every item first");
    };
}

void UIPayPopup::Load(const nlohmann::json& fields) {
    UIWindow::Load(fields);
    // Refresh casts the count to size_t, where -1 would turn into a huge number of slots, so zero
    // and negative values become 1.
    slotCount_ = std::max(1, slotCount_);
}

void UIPayPopup::OnEnable() {
    UIWindow::OnEnable();
    // What can be added depends on the player's stock, so a change of any item rebuilds the slots
    // while the popup is open.
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) {
        if (IsOpen()) Refresh();
    });
}

void UIPayPopup::OnDisable() {
    subscriptions_.Clear();
    UIWindow::OnDisable();
}

void UIPayPopup::Set(const std::string& title, PaidList payedItems, const ItemAmountList& requiredItems,
                     std::function<void()> onPayAction) {
    txtTitle = title;
    payedList = std::move(payedItems);
    // The price is copied, so later changes to the caller's list do not reach an open popup.
    requiredList = requiredItems;
    onPay = std::move(onPayAction);
    Refresh();
}

bool UIPayPopup::IsPayedUp() const {
    ItemAmountList* paid = payedList ? payedList() : nullptr;
    // An empty price counts as not paid, so a popup that was not set up cannot trigger the
    // callback.
    return paid && !requiredList.items.empty() && paid->IsPayedUp(requiredList);
}

void UIPayPopup::Refresh() {
    ItemAmountList* paid = payedList ? payedList() : nullptr;
    if (!paid || requiredList.items.empty()) {
        slots.clear();
        // Closing is asked for just when the popup is open, since Set may run before it is shown.
        if (auto* manager = Manager(); manager && IsOpen()) manager->Close(*this);
        return;
    }
    // Every slot starts hidden: with 4 slots and 2 required items, the last two stay invisible.
    slots.assign(static_cast<size_t>(slotCount_), Slot{});
    for (size_t i = 0; i < slots.size() && i < requiredList.items.size(); ++i) {
        const ItemAmount& price = requiredList.items[i];
        Slot& slot = slots[i];
        slot.visible = true;
        slot.price = price;
        slot.paid = paid->GetAmount(price.itemID);
        // Paid 30 of 120 gives 0.25, and paid 150 is capped at 1. A price of zero counts as full,
        // which also avoids dividing by zero.
        slot.progress =
            price.amount > 0.0 ? std::min(1.f, static_cast<float>(slot.paid / price.amount)) : 1.f;
        slot.text = NumberUtils::ToPrice(slot.paid) + "/" + NumberUtils::ToPrice(price.amount);
        // Without a player nothing can be paid in, so the slot reads "Not in stock".
        const double now =
            App::Player ? paid->GetPossibleAmountToPay(price.itemID, requiredList).amount : 0.0;
        slot.addLabel = now > 0.0 ? UIOfferSlot::Text("Add {0}", NumberUtils::ToPrice(now))
                                  : Lang::GetText("Not in stock");
        slot.addEnabled = now > 0.0;
        slot.addVisible = !paid->IsPayedUp(price);
    }
}

bool UIPayPopup::AddItem(uint64_t itemID) {
    ItemAmountList* paid = payedList ? payedList() : nullptr;
    if (!paid || !App::Player) return false;
    const bool required = std::any_of(requiredList.items.begin(), requiredList.items.end(),
                                      [&](const ItemAmount& a) { return a.itemID == itemID; });
    // Refuses items outside the price and payments of nothing, so PayIn is reached with a positive
    // amount to move.
    if (!required || paid->GetPossibleAmountToPay(itemID, requiredList).amount <= 0.0) return false;
    paid->PayIn(itemID, requiredList);
    Refresh();
    return true;
}

void UIPayPopup::DescribeContent(nlohmann::ordered_json& content) const {
    content["title"] = txtTitle;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& slot : slots) {
        if (!slot.visible) continue;
        list.push_back({{"item", slot.price.itemID},
                        {"required", slot.price.amount},
                        {"paid", slot.paid},
                        {"add", slot.addLabel},
                        {"addEnabled", slot.addEnabled}});
    }
    content["slots"] = list;
    content["payedUp"] = IsPayedUp();
}

WindowDisplay UIPayPopup::Display() const {
    WindowDisplay display;
    // Falls back to the window's own title until Set has given one.
    display.title = txtTitle.empty() ? Title() : txtTitle;
    display.closable = true;
    auto& section = display.Section();
    for (const auto& slot : slots) {
        if (!slot.visible) continue;
        DisplayRow row;
        const auto* config = App::Items ? App::Items->Find(slot.price.itemID) : nullptr;
        // The item's name, which the add button takes as its argument.
        row.key = config ? config->name : std::to_string(slot.price.itemID);
        row.itemID = slot.price.itemID;
        row.label = config ? Lang::GetText(config->title) : row.key;
        row.progress = slot.progress;
        row.progressText = slot.text;
        if (slot.addVisible) {
            DisplayButton add = DisplayButton::Make("Add", slot.addLabel, DisplayButtonStyle::Secondary);
            add.args = {row.key};
            if (!slot.addEnabled) add.DisabledBecause(Lang::GetText("Not in stock"));
            row.buttons.push_back(std::move(add));
        } else {
            // A fully paid item keeps its row but shows this text in place of the add button.
            row.detail = Lang::GetText("Paid");
        }
        section.rows.push_back(std::move(row));
    }
    display.buttons.push_back(DisplayButtonOf("Pay"));
    return display;
}

}  // namespace archipel
