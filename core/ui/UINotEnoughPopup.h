#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/common/Fields.h"
#include "core/items/ItemAmount.h"
#include "core/items/Price.h"
#include "core/ui/ContentWrapper.h"
#include "core/ui/UIText.h"
#include "core/ui/UIWindow.h"

namespace archipel {

class ItemConfig;
class ItemIconsConfig;
class MButton;
class UIIcon;

// The window that tells the player what is missing and where to get it: the item's icon (with
// the missing amount), the authored message for that item and a button that sends the player
// there. Coins lead to the storage (where goods are sold), other items to their authored window.
// An item without an authored wrapper is a content fault: it is logged and the popup closes.
// A popup whose scene authors no wrappers at all speaks for the currencies of the icons
// configuration: coins (to the storage), gems (to the shop's gem page) and research points (to
// the research tree).
//
// Buttons: "Go" (and "Close" from the scene's close button).
// Authored fields: "wrappers" (list of ContentWrapper), "txtTitle".
class UINotEnoughPopup : public engine::ComponentOf<UINotEnoughPopup, UIWindow> {
public:
    static constexpr const char* kGoButton = "Go";

    engine::Ref<UIIcon> icon;
    UIText txtTitle;
    engine::Ref<MButton> btnGo;
    std::vector<ContentWrapper> wrappers;
    // What the player is short of.
    ItemAmount missing;

    // Moves the camera to the storage in `seconds`, then calls `done`; installed by the storage
    // module. Without it the storage window opens at once.
    static inline std::function<void(double seconds, std::function<void()> done)> moveCameraToStorage;
    // Opens the shop panel scrolled to a page; installed by the shop. Without it the shop opens on
    // its current page.
    static inline std::function<void(int32_t page)> openShopPage;

    UINotEnoughPopup();

    void Set(const Price& price);
    void Set(const ItemAmount& itemAmount);
    void Set(uint64_t itemTemplateID);
    // False (logged, popup closed) when the item has no wrapper.
    bool Set(const ItemConfig& item, double amount);

    // Sets the popup of the running game up for `price` and opens it on the next frame; nothing
    // opens without a popup, or for an item without a wrapper (which is logged).
    static UINotEnoughPopup* Show(const Price& price);

    void OnClickGo();
    // The wrapper of the item shown, or nothing.
    const ContentWrapper* CurrentWrapper() const;
    const ContentWrapper* FindWrapper(uint64_t itemID) const;
    // The authored wrappers, or the currency defaults when none are authored.
    const std::vector<ContentWrapper>& Wrappers() const;

    // The window with what a player sees in it: title, icon, button.
    nlohmann::ordered_json Describe() const override;
    // The item with what is asked, what is held and how much is missing, and the way to get it.
    WindowDisplay Display() const override;
    // What the player lacks of `missing` now: the asked amount less what is held, at least 0.
    double MissingAmount() const;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("wrappers", wrappers);
        v("txtTitle", txtTitle);
    }

protected:
    void Awake() override;

private:
    void EnsureParts();
    void CloseNow();

    bool hasWrapper_ = false;
    mutable std::vector<ContentWrapper> defaultWrappers_;
    mutable const ItemIconsConfig* defaultsFrom_ = nullptr;
};

}  // namespace archipel
