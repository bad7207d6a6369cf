#pragma once

#include <cstdint>
#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// A timed voyage of one ship with its rewards and dock experience.
class ExpeditionConfig : public ConfigOf<ExpeditionConfig> {
public:
    // Localisation key; also the expedition's name in analytics.
    std::string title;
    // Base seconds, divided by the ship's speed.
    int32_t duration = 0;
    // Dock experience granted on claim.
    double experience = 0.0;
    // Offered while the initial tutorial has not reached its expedition step.
    bool showInInitialTutorial = false;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("duration", duration);
        v("experience", experience);
        v("showInInitialTutorial", showInInitialTutorial);
    }
};

}  // namespace archipel
