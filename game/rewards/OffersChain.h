#pragma once

#include <cstdint>
#include <vector>

namespace archipel {

class OfferConfig;

// Where the rotating chain of special offers stands.
class OffersChain {
public:
    // Config id of the chain offer last shown on the shop page.
    uint64_t lastOfferShowedID = 0;
    // 0 before the first selection.
    uint64_t currentOfferID = 0;
    // Unix seconds at which the current offer ends.
    int64_t timestampEnd = 0;
    // -1 before the first selection.
    int32_t currentOfferIndex = -1;
    bool currentOfferPurchased = false;

    // The chain's offers, taken from its configuration at run time.
    std::vector<const OfferConfig*> availableOffers;

    template <class V>
    void Fields(V& v) {
        v("lastOfferShowedID", lastOfferShowedID);
        v("currentOfferID", currentOfferID);
        v("timestampEnd", timestampEnd);
        v("currentOfferIndex", currentOfferIndex);
        v("currentOfferPurchased", currentOfferPurchased);
    }
};

}  // namespace archipel
