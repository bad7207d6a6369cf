#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/common/Poly.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/Reward.h"

namespace archipel {

// A real-money product: a gem pack, the starter pack, an offer of the special chain, or a bundle
// sold on the shop's chests page.
class OfferConfig : public ConfigOf<OfferConfig> {
public:
    enum class Type : int32_t { GemPack = 0, Special = 1, Chest = 2 };

    // Product id at the store.
    std::string storeID;
    // Translation key; also the analytics name.
    std::string title;
    // Delivered on purchase, in this order as the reward popup lists them.
    std::vector<Poly<Reward>> rewards;
    // Sort key in offer lists, ascending.
    int32_t orderInUI = 0;
    int32_t uiSlotStyleIndex = 0;
    // How long the offer stays current in the chain; 0 hides its timers.
    int32_t durationInHours = 0;
    bool isStarterPack = false;
    // Name of the offer's picture.
    std::string icon;
    Type type = Type::GemPack;
    // Can be bought only once.
    bool oneTime = false;

    template <class V>
    void Fields(V& v) {
        v("storeID", storeID);
        v("title", title);
        v("rewards", rewards);
        v("orderInUI", orderInUI);
        v("uiSlotStyleIndex", uiSlotStyleIndex);
        v("durationInHours", durationInHours);
        v("isStarterPack", isStarterPack);
        v("icon", icon);
        v("type", type);
        v("oneTime", oneTime);
        if constexpr (std::is_same_v<V, FieldReader>) Check(v);
    }

private:
    void Check(FieldReader& reader) const;
};

}  // namespace archipel
