/*
 * Tells the player which item is short and leads to a place to get it. The Set overloads narrow
 * down to the one taking an ItemConfig, which stores `missing`, looks up the item's wrapper and
 * fills icon, title and button. Display and OnClickGo then work from `missing` and from the
 * wrapper, which CurrentWrapper finds again by item ID. Show joins the steps: it sets the popup up
 * first and opens it only when a wrapper was found.
 */
#include "core/ui/UINotEnoughPopup.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Log.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/MButton.h"
#include "core/ui/UIIcon.h"
#include "core/ui/UIParts.h"
#include "core/ui/UISpriteText.h"
#include "core/ui/WindowManager.h"

namespace archipel {

namespace {
constexpr double kCameraToStorageSeconds = 0.5;
}  // namespace

UINotEnoughPopup::UINotEnoughPopup() {
    // Listed before the parts exist (the window may not have been shown yet).
    AddButton(
        kGoButton, [this](const std::vector<std::string>&) { OnClickGo(); }, "Go");
}

void UINotEnoughPopup::Awake() {
    EnsureParts();
}

void UINotEnoughPopup::EnsureParts() {
    // Each part is made only while its Ref is empty, so Awake and Set can both call this, in
    // either order, without adding a second click listener to the same button.
    if (!icon) icon = &UIParts::Child<UIIcon>(gameObject(), "Icon");
    if (!btnGo) {
        auto& button = UIParts::Child<MButton>(gameObject(), "BtnGo");
        btnGo = &button;
        button.AddListener([this] { OnClickGo(); });
        button.RegisterIn(*this, kGoButton);
    }
}

const std::vector<ContentWrapper>& UINotEnoughPopup::Wrappers() const {
    // Authored wrappers replace the defaults as a whole: with even one authored, a currency that
    // is not in the list has no wrapper.
    if (!wrappers.empty()) return wrappers;
    // With no configuration at first, both pointers are null and the empty list is returned; a
    // configuration that appears later differs from defaultsFrom_ and starts the build.
    const auto* icons = UISpriteText::Icons();
    // Built once per icons configuration, so that pointers to them stay valid.
    if (icons == defaultsFrom_) return defaultWrappers_;
    defaultsFrom_ = icons;
    // Pointers got earlier from FindWrapper are dead after this, so hold only the item ID across
    // calls, as CurrentWrapper does.
    defaultWrappers_.clear();
    if (icons) {
        auto add = [&](uint64_t id, const char* message, const char* button, WindowID window, int32_t page) {
            if (id != 0)
                defaultWrappers_.push_back({ConfigRef<ItemConfig>(id), message, button, window, page});
        };
        add(icons->SoftCurrency.id, "Not enough coins!", "Sell goods", WindowID::StackPopup, 0);
        add(icons->HardCurrency.id, "Not enough gems!", "Get gems", WindowID::ShopPanel, 2);
        add(icons->ResearchCurrency.id, "Not enough research points!", "Go", WindowID::ResearchTreePanel, 0);
    }
    return defaultWrappers_;
}

const ContentWrapper* UINotEnoughPopup::FindWrapper(uint64_t itemID) const {
    // The first match wins when several wrappers name the same item.
    for (const auto& wrapper : Wrappers())
        if (wrapper.itemConfig.id == itemID) return &wrapper;
    return nullptr;
}

const ContentWrapper* UINotEnoughPopup::CurrentWrapper() const {
    return hasWrapper_ ? FindWrapper(missing.itemID) : nullptr;
}

void UINotEnoughPopup::Set(const Price& price) {
    Set(price.ToItemAmount());
}

void UINotEnoughPopup::Set(uint64_t itemTemplateID) {
    // An amount of 0 means that no quantity is asked: Display then writes only what is held and
    // shows no progress.
    Set(ItemAmount{itemTemplateID, 0.0});
}

void UINotEnoughPopup::Set(const ItemAmount& itemAmount) {
    if (const auto* item = ItemDatabase::FindAnywhere(itemAmount.itemID)) {
        Set(*item, itemAmount.amount);
        return;
    }
    // The unknown item is still stored, so Describe reports the ID that was asked for, while the
    // cleared flag makes CurrentWrapper return null.
    missing = itemAmount;
    hasWrapper_ = false;
    Log::Err("Missing wrapper for item " + std::to_string(itemAmount.itemID));
    CloseNow();
}

bool UINotEnoughPopup::Set(const ItemConfig& item, double amount) {
    EnsureParts();
    missing = ItemAmount{item.id, amount};
    const ContentWrapper* wrapper = FindWrapper(item.id);
    hasWrapper_ = wrapper != nullptr;
    if (!wrapper) {
        Log::Err("Missing wrapper for item " + item.title);
        CloseNow();
        return false;
    }
    if (auto* shown = icon.Get()) {
        shown->SetConstant(&item, amount);
        shown->SetAmount(amount > 0);
    }
    txtTitle.text = Lang::GetText(wrapper->message);
    if (auto* go = btnGo.Get()) go->Set(Lang::GetText(wrapper->btnText));
    return true;
}

// Does nothing unless the popup is open, so Set can also fail on a popup that is still shut, as it
// may when called from Show.
void UINotEnoughPopup::CloseNow() {
    // Forced: the popup may still be playing its opening animation.
    if (auto* manager = Manager(); manager && IsOpen()) manager->Close(*this, true);
}

// Returns the popup even when it stayed shut for want of a wrapper, so a result that is not null
// does not mean that it opens.
UINotEnoughPopup* UINotEnoughPopup::Show(const Price& price) {
    auto* manager = WindowManager::Instance();
    auto* popup = manager ? manager->Get<UINotEnoughPopup>() : nullptr;
    if (!popup) return nullptr;
    popup->Set(price);
    // Nothing to tell for an item without a wrapper: the popup stays shut.
    if (popup->CurrentWrapper()) manager->Open<UINotEnoughPopup>();
    return popup;
}

void UINotEnoughPopup::OnClickGo() {
    auto* manager = Manager();
    if (!manager) return;
    // Target, page and the coin test are read before the popup closes, so nothing that closing
    // changes can alter where the click leads.
    const ContentWrapper* wrapper = CurrentWrapper();
    const WindowID target = wrapper ? wrapper->windowToOpen : WindowID::None;
    const int32_t page = wrapper ? wrapper->shopPage : 0;
    // Coins are told by the item, and the window in their wrapper is then ignored. The test for 0
    // keeps an unset item from passing as coins should both IDs be 0.
    const bool coins = missing.itemID != 0 && missing.itemID == UISpriteText::SoftCurrencyID();
    manager->Close(*this, false);
    // The camera move may call back later, so the callback holds a Ref and opens nothing if the
    // manager is gone by then.
    engine::Ref<WindowManager> windows(manager);
    if (coins) {
        auto openStorage = [windows] {
            if (auto* m = windows.Get()) m->Open(WindowID::StackPopup);
        };
        if (moveCameraToStorage)
            moveCameraToStorage(kCameraToStorageSeconds, openStorage);
        else
            openStorage();
    } else if (target == WindowID::ShopPanel) {
        if (openShopPage)
            openShopPage(page);
        else
            manager->Open(WindowID::ShopPanel);
    } else if (target != WindowID::None) {
        manager->Open(target);
    }
}

double UINotEnoughPopup::MissingAmount() const {
    // With 500 asked and 120 held, 380 is missing; with 600 held the result is 0. Without a player
    // nothing counts as held.
    const double held =
        App::Player && missing.itemID != 0 ? App::Player->inventory.GetAmount(missing.itemID) : 0.0;
    return std::max(0.0, missing.amount - held);
}

WindowDisplay UINotEnoughPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::NotEnough;
    display.closable = FindButton("Close") != nullptr;
    const ContentWrapper* wrapper = CurrentWrapper();
    display.title = txtTitle.text.empty() ? Lang::GetText("Not enough") : txtTitle.text;
    const ItemConfig* item = ItemDatabase::FindAnywhere(missing.itemID);
    if (item) {
        DisplayRow row;
        row.key = std::to_string(missing.itemID);
        row.itemID = missing.itemID;
        row.label = Lang::GetText(item->title);
        const double held = App::Player ? App::Player->inventory.GetAmount(missing.itemID) : 0.0;
        if (missing.amount > 0.0) {
            row.value = LanguageExtensions::Format("{0} more", NumberUtils::ToPrice(MissingAmount()));
            row.detail =
                LanguageExtensions::Format("You need {0} and have {1}.", NumberUtils::ToPrice(missing.amount),
                                           NumberUtils::ToPrice(held));
            // Reached only for an amount above 0, so there is no division by zero: 120 held of 500
            // gives 0.24, and holding more than asked stops at 1.
            row.progress = static_cast<float>(std::clamp(held / missing.amount, 0.0, 1.0));
        } else {
            row.detail = LanguageExtensions::Format("You have {0}.", NumberUtils::ToPrice(held));
        }
        display.Section().rows.push_back(std::move(row));
    }
    if (wrapper) {
        DisplayButton go = DisplayButtonOf(kGoButton);
        if (auto* b = btnGo.Get(); b && !b->txtValue.text.empty()) go.label = b->txtValue.text;
        // The same coin rule as in OnClickGo. The two must agree, or the button would be disabled
        // on account of a window other than the one it opens.
        const bool coins = missing.itemID != 0 && missing.itemID == UISpriteText::SoftCurrencyID();
        // Coins come from the storage; elsewhere the wrapper's window must have something to offer.
        const WindowID target = coins ? WindowID::StackPopup : wrapper->windowToOpen;
        // Without a target the button stays enabled, and a click then only closes the popup.
        if (target != WindowID::None) go.DisabledBecause(UIWindow::ComingSoon(target));
        if (coins) display.text = Lang::GetText("Sell goods from the storage to earn coins.");
        display.buttons.push_back(std::move(go));
    }
    return display;
}

nlohmann::ordered_json UINotEnoughPopup::Describe() const {
    auto out = UIWindow::Describe();
    out["title"] = txtTitle.text;
    out["itemID"] = missing.itemID;
    out["amount"] = missing.amount;
    if (auto* shown = icon.Get()) out["icon"] = shown->Describe();
    if (auto* go = btnGo.Get()) out["go"] = go->Describe();
    return out;
}

}  // namespace archipel
