#pragma once

#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"

namespace archipel {

class Offer;

// The special-offer button of the main interface: a fixed offer, or the chain's current offer,
// with its countdown. Hidden while a tutorial runs and while the offer cannot be bought: its
// children (the authored button that opens the special-offer popup) are shown only with an offer,
// and the button's caption carries the countdown.
class UISpecialOfferHUDButton : public engine::ComponentOf<UISpecialOfferHUDButton, MonoBase> {
public:
    // A fixed offer's config id; 0 follows the chain.
    uint64_t offerConfig = 0;
    // What the button shows now.
    bool content = false;
    uint64_t offerID = 0;
    std::string icon;
    std::string txtTimer;

    template <class V>
    void Fields(V& v) {
        v("offerConfig", offerConfig);
    }

    Offer* TargetOffer() const;
    void Refresh();
    void RefreshTimer();
    // Opens the special-offer popup with the offer; false when the button shows nothing.
    bool Click();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateButton();

    Subscriptions subscriptions_;
};

}  // namespace archipel
