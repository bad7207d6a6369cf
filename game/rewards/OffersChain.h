#pragma once

#include <cstdint>
#include <vector>

#include "core/app/Event.h"

namespace archipel {

class Offer;
class OfferConfig;
class OffersManager;

// Where the rotating chain of special offers stands. Each offer stays current for its hours; the
// next one comes when its time runs out, skipping one-time offers already bought. A chain with no
// offer left to show (empty, or all one-time and bought) shows nothing.
class OffersChain {
public:
    // Config id of the chain offer last shown on the shop page.
    uint64_t lastOfferShowedID = 0;
    // 0 before the first selection, and while no offer can be shown.
    uint64_t currentOfferID = 0;
    // Unix seconds at which the current offer ends.
    int64_t timestampEnd = 0;
    // -1 before the first selection.
    int32_t currentOfferIndex = -1;
    bool currentOfferPurchased = false;

    // The chain's offers, taken from its configuration at run time.
    std::vector<const OfferConfig*> availableOffers;

    OffersChain() = default;
    OffersChain(const OffersChain&) = delete;
    OffersChain& operator=(const OffersChain&) = delete;

    // Takes the chain's configuration, keeps a running offer or picks the next one, and follows
    // purchases.
    void Initialize(OffersManager& offers);
    // The current offer's record; none once it has been bought, or when the chain shows nothing.
    Offer* GetCurrentOffer() const;
    int64_t SecondsLeft() const;
    bool CurrentOfferShowed() const { return lastOfferShowedID == currentOfferID; }
    // Moves on to the next offer that can be shown, with a fresh countdown.
    void SelectNewOffer();
    void OnOfferPurchased(uint64_t id);

    template <class V>
    void Fields(V& v) {
        v("lastOfferShowedID", lastOfferShowedID);
        v("currentOfferID", currentOfferID);
        v("timestampEnd", timestampEnd);
        v("currentOfferIndex", currentOfferIndex);
        v("currentOfferPurchased", currentOfferPurchased);
    }

private:
    bool IsBoughtOneTime(const OfferConfig& config) const;
    void StartTimer();

    OffersManager* offers_ = nullptr;
    Subscription purchased_;
};

}  // namespace archipel
