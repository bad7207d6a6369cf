#pragma once

#include "core/ui/UIWindow.h"

namespace archipel {

// The window that tells the player they lack gems. Its one button does nothing of its own: the
// player reads the message and closes the window.
//
// Buttons: "OK".
class UINoCurrencyPopup : public engine::ComponentOf<UINoCurrencyPopup, UIWindow> {
public:
    UINoCurrencyPopup();

    WindowDisplay Display() const override;
};

}  // namespace archipel
