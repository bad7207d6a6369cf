#pragma once

#include <cstdint>
#include <string>

#include "core/configs/BiomesConfig.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/ItemAmountList.h"

namespace archipel {

// A part of the home island, unlocked by paying goods once the player level is high enough.
class LandConfig : public ConfigOf<LandConfig> {
public:
    std::string title;
    // Title of the pay window.
    std::string unlockText;
    // The displayed player level needed.
    int32_t requiredPlayerLevel = 0;
    Biome biome = Biome::Grass;
    ItemAmountList unlockPrice;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("unlockText", unlockText);
        v("requiredPlayerLevel", requiredPlayerLevel);
        v("biome", biome);
        v("unlockPrice", unlockPrice);
    }
};

}  // namespace archipel
