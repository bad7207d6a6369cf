#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/items/ItemAmount.h"
#include "core/ui/UIWindow.h"

namespace archipel {

// The window that offers the income of the time away: collect it, or watch a rewarded
// advertisement to collect twice as much. Closing it any other way grants nothing.
//
// Buttons: "Collect", "CollectTwice".
class UIOfflineIncomePopup : public engine::ComponentOf<UIOfflineIncomePopup, UIWindow> {
public:
    // The placement the advertisement is asked for.
    static constexpr const char* kAdPlacement = "offline_income";

    // What the window offers: the soft currency and the minutes away it pays for.
    ItemAmount amount;
    int32_t minutes = 0;

    UIOfflineIncomePopup();

    // Opens the window with this income, or, while it is open, adds the income to what it shows.
    // False when the window can neither open nor take it.
    bool Offer(const ItemAmount& income, int32_t minutesAway);

    // "you where offline for: " and the time away.
    std::string OfflineText() const;
    // "YOU EARNED " amount " GOLD WHILE AWAY.".
    std::string EarnedText() const;

    void Collect();
    void CollectTwice();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Closes the window and hands `total` of the soft currency to the reward window.
    void Grant(double total);
};

}  // namespace archipel
