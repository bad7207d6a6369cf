#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/items/ItemAmount.h"

namespace archipel {

class Offer;

// One special offer as its slot shows it (on the shop's specials page and in the special-offer
// popup): title, picture, countdown, price on the button and the rewards' icons.
class UISpecialOfferSlot {
public:
    // The offer shown (its record id; 0 for none) and whether the slot is visible.
    uint64_t offerID = 0;
    bool visible = false;
    // The buy button: usable only while the store is running and no purchase is under way.
    bool button = false;
    std::string btnText;
    std::string icon;
    std::string txtTitle;
    // The countdown, visible only for an offer with a duration.
    std::string txtTimer;
    bool timerVisible = false;
    // One icon per reward that is an item, in the offer's order.
    std::vector<ItemAmount> icons;
    // Set from the start of a purchase to its end.
    bool isPurchasing = false;

    // Shows this offer (none hides the slot).
    void Set(Offer* offer);
    Offer* Data() const;
    void Refresh();
    // The chain's countdown, while the offer has a duration and can be bought.
    void RefreshTimer();
    void OnPurchaseStarted();
    void OnPurchaseEnded();
};

// The specials page of the shop: the starter pack and the chain's current offer, each while it can
// be bought; the widget is 1200 high with both, 600 with one, and hidden with none.
class UIShopSpecialOffersWidget {
public:
    static constexpr int32_t kHeightTwo = 1200;
    static constexpr int32_t kHeightOne = 600;

    // The starter pack's config id; 0 takes the content's starter pack.
    uint64_t starterPackConfig = 0;
    UISpecialOfferSlot starterPackSlot;
    UISpecialOfferSlot specialOfferSlot;
    // The widget's height (0 while hidden).
    int32_t contentRect = 0;
    bool visible = false;

    // Fills both slots; `markShown` records the chain's offer as shown (the widget is on screen).
    void Refresh(bool markShown);
    // The visible slots' offers, starter pack first.
    std::vector<Offer*> Offers() const;
};

}  // namespace archipel
