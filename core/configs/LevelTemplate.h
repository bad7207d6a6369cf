#pragma once

#include <string>
#include <vector>

#include "core/configs/BaseTemplate.h"
#include "core/items/Price.h"

namespace archipel {

// One island as authored in the islands configuration; its place in the list is its index.
class LevelTemplate : public BaseTemplate {
public:
    // Price of the 1st, 2nd, 3rd ... building slot bought on the island.
    std::vector<Price> slotPrices;
    // Growth factor for slots beyond the list.
    float slotPriceMlt = 1.f;
    // Unlocked for every new or existing save.
    bool startsUnlocked = false;
    // The scene to load, by name (content/scenes/<name>.json).
    std::string sceneReference;
    // Building slots the player owns from the start, free and not counted in the slot prices.
    std::vector<int32_t> startingSlots;

    template <class V>
    void Fields(V& v) {
        BaseTemplate::Fields(v);
        v("slotPrices", slotPrices);
        v("slotPriceMlt", slotPriceMlt);
        v("startsUnlocked", startsUnlocked);
        v("sceneReference", sceneReference);
        v("startingSlots", startingSlots);
    }
};

}  // namespace archipel
