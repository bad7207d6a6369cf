#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/ui/UIWindow.h"

namespace archipel {

// The storage's capacity upgrade: the capacity now and after one upgrade, the price, and the
// "Upgrade" button that pays and closes the window.
class UIStackUpgradePopup : public engine::ComponentOf<UIStackUpgradePopup, UIWindow> {
public:
    // "{0} => {1}" with the capacity now and after the upgrade.
    std::string capacityText;
    // The price with its currency icon.
    std::string priceText;

    UIStackUpgradePopup();

    void Refresh();
    // Upgrades, paying; closes the window when it worked.
    bool OnClickUpgrade();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions stackSubscriptions_;
};

}  // namespace archipel
