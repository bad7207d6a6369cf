#pragma once

#include "core/configs/DataHolder.h"
#include "game/rewards/Offer.h"
#include "game/rewards/OfferConfig.h"
#include "game/rewards/OffersChain.h"

namespace archipel {

// One offer record per offer configuration, and the special-offer chain.
class OffersManager : public DataHolder<Offer, OfferConfig> {
public:
    OffersChain offersChain;

    template <class V>
    void Fields(V& v) {
        v("offersChain", offersChain);
        DataHolder::Fields(v);
    }
};

}  // namespace archipel
