#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/configs/ScriptableConfig.h"
#include "core/items/LootTable.h"
#include "core/items/Price.h"

namespace archipel {

enum class ChestType : int32_t { Worker = 0, Manager = 1 };

// A loot box kind: free on a timer, with a key or for a price.
class ChestConfig : public ConfigOf<ChestConfig> {
public:
    // Translation key; also the analytics name.
    std::string title;
    // The two pictures of the opening.
    std::string spriteClosed;
    std::string spriteOpen;
    bool canBeFree = true;
    int32_t freeEveryHours = 6;
    ChestType type = ChestType::Worker;
    // Spent when the player holds the key item; the currency price otherwise.
    Price keyPrice;
    Price currencyPrice;
    LootTable rewardSlot_one;
    LootTable rewardSlot_two;
    LootTable rewardSlot_three;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("spriteClosed", spriteClosed);
        v("spriteOpen", spriteOpen);
        v("canBeFree", canBeFree);
        v("freeEveryHours", freeEveryHours);
        v("type", type);
        v("keyPrice", keyPrice);
        v("currencyPrice", currencyPrice);
        v("rewardSlot_one", rewardSlot_one);
        v("rewardSlot_two", rewardSlot_two);
        v("rewardSlot_three", rewardSlot_three);
        if constexpr (std::is_same_v<V, FieldReader>) {
            if (freeEveryHours < 0) v.FailAt("freeEveryHours", "expected 0 hours or more");
            // A price without an item is allowed (a chest without keys); paying it is refused.
            for (auto [key, price] :
                 {std::pair{"keyPrice", &keyPrice}, std::pair{"currencyPrice", &currencyPrice}})
                if (!std::isfinite(price->amount) || price->amount < 0.0)
                    v.FailAt(key, "expected an amount of 0 or more");
        }
    }
};

}  // namespace archipel
