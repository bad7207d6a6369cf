#pragma once

#include "core/items/ItemAmount.h"
#include "core/items/Price.h"
#include "core/ui/UIWindow.h"

namespace archipel {

// The window that tells the player what is missing and where to get it.
class UINotEnoughPopup : public engine::ComponentOf<UINotEnoughPopup, UIWindow> {
public:
    // What the player is short of.
    ItemAmount missing;

    void Set(const Price& price);
    void Set(const ItemAmount& itemAmount);

    // Opens the popup of the running game for `price` (nothing happens without one).
    static UINotEnoughPopup* Show(const Price& price);
};

}  // namespace archipel
