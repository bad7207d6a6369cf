#pragma once

#include <cstdint>
#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// A real-money product: a gem pack, the starter pack or an offer of the special chain.
class OfferConfig : public ConfigOf<OfferConfig> {
public:
    enum class Type : int32_t { GemPack = 0, Special = 1 };

    // Product id at the store.
    std::string storeID;
    // Translation key; also the analytics name.
    std::string title;
    // Sort key in offer lists, ascending.
    int32_t orderInUI = 0;
    int32_t uiSlotStyleIndex = 0;
    // How long the offer stays current in the chain; 0 hides its timers.
    int32_t durationInHours = 0;
    bool isStarterPack = false;
    Type type = Type::GemPack;
    // Can be bought only once.
    bool oneTime = false;

    template <class V>
    void Fields(V& v) {
        v("storeID", storeID);
        v("title", title);
        v("orderInUI", orderInUI);
        v("uiSlotStyleIndex", uiSlotStyleIndex);
        v("durationInHours", durationInHours);
        v("isStarterPack", isStarterPack);
        v("type", type);
        v("oneTime", oneTime);
    }
};

}  // namespace archipel
