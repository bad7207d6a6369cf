#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/Poly.h"
#include "core/common/RangedInt.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/Reward.h"

namespace archipel {

// A timed voyage of one ship with its rewards and dock experience.
class ExpeditionConfig : public ConfigOf<ExpeditionConfig> {
public:
    // Localisation key; also the expedition's name in analytics.
    std::string title;
    // Name of the icon sprite.
    std::string icon;
    // Base seconds, divided by the ship's speed.
    int32_t duration = 0;
    // Dock experience granted on claim.
    double experience = 0.0;
    // Offered while the initial tutorial has not reached its expedition step.
    bool showInInitialTutorial = false;
    // Displayed player levels (stored level + 1) at which it is offered, both ends included.
    RangedInt levelRange{1, 1000};
    // Granted on claim, in this order as the reward popup lists them.
    std::vector<Poly<Reward>> rewards;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("icon", icon);
        v("duration", duration);
        v("experience", experience);
        v("showInInitialTutorial", showInInitialTutorial);
        v("levelRange", levelRange);
        v("rewards", rewards);
    }
};

}  // namespace archipel
