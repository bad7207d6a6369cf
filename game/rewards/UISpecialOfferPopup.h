#pragma once

#include <cstdint>
#include <optional>

#include "core/ui/UIWindow.h"

namespace archipel {

class Offer;

// The popup of one special offer (the starter pack or the chain's current offer): its contents, its
// countdown and its price. It closes when the purchase ends.
//
// Buttons: "Buy" (confirms, then buys).
class UISpecialOfferPopup : public engine::ComponentOf<UISpecialOfferPopup, UIWindow> {
public:
    // The offer shown; 0 for none.
    uint64_t offerID = 0;
    // The slot layout that shows it: the offer's style, clamped to the authored layouts.
    int32_t slotIndex = 0;

    UISpecialOfferPopup();

    // Shows this offer; without one the popup closes.
    void Set(Offer* offer);
    Offer* CurrentOffer() const;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("slotCount", slotCount_);
    }
    void Load(const nlohmann::json& fields) override;
    void DescribeContent(nlohmann::ordered_json& content) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
    // The authored number of slot layouts.
    int32_t slotCount_ = 2;
};

}  // namespace archipel
