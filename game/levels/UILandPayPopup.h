#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/ui/UIWindow.h"

namespace archipel {

class LandData;
class LandConfig;

// The pay window of a land: the goods of its price, each with what has been paid so far, and an
// "Add" that moves as much of that good from the inventory as is still missing and held. What is
// paid stays with the land between visits; "Unlock" becomes usable once everything is paid and
// runs the pay action the bridge gave (or unlocks the land when none was given).
//
// Buttons (argument words in brackets): "Add" (ITEM [AMOUNT]: AMOUNT caps the payment), "Unlock".
class UILandPayPopup : public engine::ComponentOf<UILandPayPopup, UIWindow> {
public:
    static constexpr const char* kNotInStock = "Not in stock";

    // The land the window pays for (0: none).
    uint64_t landTplID = 0;
    // Runs when "Unlock" is pressed with everything paid.
    std::function<void()> onPay;

    UILandPayPopup();

    // Opens the pay window of the running game for this land; false when it cannot open.
    static bool Show(uint64_t landTplID, std::function<void()> onPay);
    // Sets the window up for a land; a land without a record closes it.
    void Set(uint64_t landID, std::function<void()> pay);

    // "Add {0}" with what can be paid now, or "Not in stock".
    static std::string AddText(const LandData& land, uint64_t itemID);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LandData* Land() const;
    void Refresh();

    Subscriptions subscriptions_;
};

}  // namespace archipel
