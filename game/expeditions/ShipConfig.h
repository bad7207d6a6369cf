#pragma once

#include <cstdint>
#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// A kind of ship for expeditions.
class ShipConfig : public ConfigOf<ShipConfig> {
public:
    // Localisation key.
    std::string title;
    // Crew members the ship occupies while out.
    int32_t requiredCrew = 10;
    // Divides an expedition's base duration.
    float baseSpeed = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("requiredCrew", requiredCrew);
        v("baseSpeed", baseSpeed);
    }
};

}  // namespace archipel
