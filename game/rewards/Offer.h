#pragma once

#include <cstdint>
#include <string>

#include "core/configs/BaseData.h"
#include "game/rewards/OfferConfig.h"

namespace archipel {

// How often the player has bought one offer.
class Offer : public BaseDataOf<OfferConfig> {
public:
    int32_t boughtCounter = 0;

    std::string StoreID() const {
        const auto* config = Config();
        return config ? config->storeID : std::string();
    }
    // A one-time offer can be bought until it was bought once.
    bool CanBeBought() const {
        const auto* config = Config();
        return config && (!config->oneTime || boughtCounter == 0);
    }

    template <class V>
    void Fields(V& v) {
        v("boughtCounter", boughtCounter);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
