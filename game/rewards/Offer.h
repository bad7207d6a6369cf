#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "game/rewards/OfferConfig.h"

namespace archipel {

// How often the player has bought one offer.
class Offer : public BaseDataOf<OfferConfig> {
public:
    int32_t boughtCounter = 0;

    template <class V>
    void Fields(V& v) {
        v("boughtCounter", boughtCounter);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
