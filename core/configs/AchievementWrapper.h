#pragma once

#include <cstdint>

#include "core/configs/AchievementType.h"

namespace archipel {

// The threshold constants of one achievement kind.
struct AchievementWrapper {
    AchievementType type = AchievementType::AnimalsFound;
    float thresholdMultiplier = 2.0f;
    int32_t baseThreshold = 5;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("thresholdMultiplier", thresholdMultiplier);
        v("baseThreshold", baseThreshold);
    }
};

}  // namespace archipel
