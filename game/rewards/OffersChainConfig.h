#pragma once

#include <vector>

#include "core/configs/ConfigRef.h"
#include "core/configs/ScriptableConfig.h"
#include "game/rewards/OfferConfig.h"

namespace archipel {

// The special offers that take turns, in their order.
class OffersChainConfig : public ConfigOf<OffersChainConfig> {
public:
    std::vector<ConfigRef<OfferConfig>> offers;

    template <class V>
    void Fields(V& v) {
        v("offers", offers);
    }
};

}  // namespace archipel
