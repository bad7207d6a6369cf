/*
 * Lets the player pay off a land's price good by good, then unlock the land. Show finds the popup
 * through the window manager, hands it the land and an optional pay action, and opens it. The land
 * record is looked up afresh through the player for each use, so the window holds only an id.
 * Display gives each unpaid good an "Add" button whose argument leads back into the handler
 * registered in the constructor, which pays through LandManager. Item changes while the window is
 * enabled run Refresh, which closes it once its land can't be found.
 */
#include "game/levels/UILandPayPopup.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/CommandArgs.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/items/ItemDatabase.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/levels/LandManager.h"

namespace archipel {

namespace {

// Null while no player is loaded, so callers test it before touching a land.
LandManager* PayLands() {
    return App::Player ? &App::Player->lands : nullptr;
}

}  // namespace

UILandPayPopup::UILandPayPopup() {
    AddButton(
        "Add",
        [this](const std::vector<std::string>& args) {
            if (args.empty() || args.size() > 2) throw std::runtime_error("usage: Add ITEM [AMOUNT]");
            auto* lands = PayLands();
            if (!lands || !Land()) throw std::runtime_error("the window pays for no land");
            const uint64_t item = ConfigResolver().Resolve<ItemConfig>(args[0], "item").id;
            // Left empty when no AMOUNT is given, so PayIn gets no cap from the command.
            std::optional<double> cap;
            if (args.size() == 2) cap = static_cast<double>(CommandArgs::Integer(args[1], "AMOUNT", 1));
            const auto paid = lands->PayIn(landTplID, item, cap);
            if (!paid) throw std::runtime_error(paid.Reason());
        },
        "Add");
    auto& unlock = AddButton(
        "Unlock",
        [this](const std::vector<std::string>&) {
            auto* lands = PayLands();
            if (!lands || !Land()) throw std::runtime_error("the window pays for no land");
            if (!lands->IsPayedUp(landTplID)) throw std::runtime_error("the price is not paid up yet");
            if (onPay) {
                // Runs a copy because the action may close this window, and OnDisable then clears
                // onPay; calling the member directly could destroy the function while it is still
                // running.
                auto pay = onPay;
                pay();
            } else {
                // Without a pay action the window unlocks the land and closes itself; with one,
                // closing is left to the action.
                lands->TryUnlock(landTplID);
                OnClickClose();
            }
        },
        "Unlock");
    // An empty string means the button can be used; other text is the reason it can't. The handler
    // repeats the paid-up check and throws when it fails.
    unlock.unavailable = [this] {
        auto* lands = PayLands();
        return lands && lands->IsPayedUp(landTplID) ? std::string() : Lang::GetText("Pay every good first");
    };
}

bool UILandPayPopup::Show(uint64_t landTplID, std::function<void()> onPay) {
    auto* windows = WindowManager::Instance();
    auto* window = windows ? windows->Get(WindowID::UIPayPopup) : nullptr;
    auto* popup = dynamic_cast<UILandPayPopup*>(window);
    if (!popup) return false;
    // Set comes before Open so that the window already has its land when it is enabled. A popup
    // that is already open is switched to the new land and not opened again.
    popup->Set(landTplID, std::move(onPay));
    if (!popup->IsOpen() && !windows->Open(*popup)) return false;
    return true;
}

void UILandPayPopup::Set(uint64_t landID, std::function<void()> pay) {
    landTplID = landID;
    onPay = std::move(pay);
    Refresh();
}

// Null without a player, for id 0, or when the player's lands hold no such record.
LandData* UILandPayPopup::Land() const {
    auto* lands = PayLands();
    return lands && landTplID != 0 ? lands->Find(landTplID) : nullptr;
}

void UILandPayPopup::Refresh() {
    // Without a land to pay for there is nothing to show.
    if (IsOpen() && (!Land() || !Land()->Config())) OnClickClose();
}

void UILandPayPopup::OnEnable() {
    UIWindow::OnEnable();
    // Clearing first keeps a repeated enable from leaving two handlers for the same event.
    subscriptions_.Clear();
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) { Refresh(); });
}

void UILandPayPopup::OnDisable() {
    subscriptions_.Clear();
    // Drops the action together with whatever it captured, so it can't run for a later showing.
    // landTplID keeps its value.
    onPay = nullptr;
    UIWindow::OnDisable();
}

std::string UILandPayPopup::AddText(const LandData& land, uint64_t itemID) {
    const auto* config = land.Config();
    if (!config || !App::Player) return Lang::GetText(kNotInStock);
    const ItemAmount possible =
        land.payedAmount.GetPossibleAmountToPay(itemID, config->unlockPrice, App::Player->inventory);
    // Written as a negated comparison so that NaN also counts as nothing to pay.
    if (!(possible.amount > 0.0)) return Lang::GetText(kNotInStock);
    return LanguageExtensions::Format("Add {0}", NumberUtils::ToPrice(possible.amount));
}

void UILandPayPopup::DescribeContent(nlohmann::ordered_json& out) const {
    out["land"] = landTplID;
    const auto* land = Land();
    const auto* config = land ? land->Config() : nullptr;
    out["landName"] = config ? config->name : "";
    auto list = nlohmann::ordered_json::array();
    if (config)
        for (const auto& price : config->unlockPrice.items)
            list.push_back({{"item", price.itemID},
                            {"paid", land->payedAmount.GetAmount(price.itemID)},
                            {"required", price.amount}});
    out["price"] = std::move(list);
    // False for a land without a record or configuration, where the price list also stays empty.
    out["payedUp"] = config && land->payedAmount.IsPayedUp(config->unlockPrice);
    out["hasPayAction"] = static_cast<bool>(onPay);
}

WindowDisplay UILandPayPopup::Display() const {
    WindowDisplay display;
    display.closable = FindButton("Close") != nullptr;
    const auto* land = Land();
    const auto* config = land ? land->Config() : nullptr;
    // Without a configuration there are no goods to list, so only a general title is returned,
    // with no rows and no "Unlock" button.
    if (!config) {
        display.title = Lang::GetText("Unlock the land");
        return display;
    }
    display.title = Lang::GetText(config->unlockText);
    display.text = Lang::GetText("Pay the goods in as many visits as you like: what you pay is kept.");
    auto& section = display.Section();
    for (const auto& price : config->unlockPrice.items) {
        const ItemConfig* item = ItemDatabase::FindAnywhere(price.itemID);
        const double paid = land->payedAmount.GetAmount(price.itemID);
        DisplayRow row;
        row.key = item ? item->name : std::to_string(price.itemID);
        row.itemID = price.itemID;
        row.label = item ? Lang::GetText(item->title) : std::string();
        row.value = NumberUtils::ToPrice(paid) + "/" + NumberUtils::ToPrice(price.amount);
        // Paid 30 of 120 gives 0.25. A good that costs nothing shows a full bar and avoids the
        // division by zero; the clamp holds overpayment at 1.
        row.progress = price.amount > 0.0
                           ? std::clamp(static_cast<float>(paid) / static_cast<float>(price.amount), 0.f, 1.f)
                           : 1.f;
        if (land->payedAmount.IsPayedUp(price)) {
            row.detail = Lang::GetText("Paid");
        } else {
            DisplayButton add = DisplayButtonOf("Add");
            // The row key, an item name or else its id as text, is what the "Add" handler resolves
            // back to an item.
            add.args = {row.key};
            add.label = AddText(*land, price.itemID);
            const double held = App::Player ? App::Player->inventory.GetAmount(price.itemID) : 0.0;
            if (!(held > 0.0)) add.DisabledBecause(Lang::GetText(kNotInStock));
            row.buttons.push_back(std::move(add));
        }
        section.rows.push_back(std::move(row));
    }
    display.buttons.push_back(DisplayButtonOf("Unlock"));
    return display;
}

}  // namespace archipel
