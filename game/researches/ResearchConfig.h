#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// A research: points poured in one at a time, a level per threshold reached.
class ResearchConfig : public ConfigOf<ResearchConfig> {
public:
    std::string description;
    // Growth factors of an upgrade research's point price.
    float buyPriceLevelMlt = 1.0f;
    float buyPriceExpMlt = 1.0f;
    // Forced to completion at every load.
    bool startsCompleted = false;
    // Points needed to leave level 0, 1, 2...
    std::vector<int32_t> expThresholds;

    template <class V>
    void Fields(V& v) {
        v("description", description);
        v("buyPriceLevelMlt", buyPriceLevelMlt);
        v("buyPriceExpMlt", buyPriceExpMlt);
        v("startsCompleted", startsCompleted);
        v("expThresholds", expThresholds);
    }
};

}  // namespace archipel
