#pragma once

#include <cstdint>
#include <string>

#include "core/configs/ScriptableConfig.h"
#include "core/items/ItemConfig.h"

namespace archipel {

// A kind of ship for expeditions.
class ShipConfig : public ConfigOf<ShipConfig> {
public:
    // Localisation key.
    std::string title;
    // Name of the icon sprite.
    std::string icon;
    // Background of the ship's icon.
    ItemConfig::Quality quality = ItemConfig::Quality::Common;
    // Crew members the ship occupies while out.
    int32_t requiredCrew = 10;
    // Divides an expedition's base duration; 0 or less counts as 1.
    float baseSpeed = 1.0f;

    // The speed expeditions use: a speed of 0 or less would make a voyage endless.
    float Speed() const { return baseSpeed > 0.0f ? baseSpeed : 1.0f; }

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("icon", icon);
        v("quality", quality);
        v("requiredCrew", requiredCrew);
        v("baseSpeed", baseSpeed);
    }
};

}  // namespace archipel
