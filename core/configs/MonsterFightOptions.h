#pragma once

#include <cstdint>

namespace archipel {

// The monster fight's balance settings.
struct MonsterFightOptions {
    // Id of the countdown timer of a fight.
    uint64_t timerID = 20005;
    // Seconds of tapping.
    int32_t duration = 10;
    // Percent of the earning rate added per tap, normal and boosted fight.
    float ipsPctPerTap = 0.0f;
    float ipsPctPerTabAd = 0.0f;
    bool isEnabled = false;

    template <class V>
    void Fields(V& v) {
        v("timerID", timerID);
        v("duration", duration);
        v("ipsPctPerTap", ipsPctPerTap);
        v("ipsPctPerTabAd", ipsPctPerTabAd);
        v("isEnabled", isEnabled);
    }
};

}  // namespace archipel
