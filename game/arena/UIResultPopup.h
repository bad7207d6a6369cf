#pragma once

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

// The end of a battle: "Win" or "Battle Lost", the outcome's rewards and the units lost by kind.
// Its button ("Claim" on a win, "Exit" on a loss) pays the rewards and goes back home.
class UIResultPopup : public engine::ComponentOf<UIResultPopup, UIWindow> {
public:
    UIResultPopup();

    void OnClickExit();
    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;
};

}  // namespace archipel
