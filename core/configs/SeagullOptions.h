#pragma once

#include <cstdint>

namespace archipel {

// The balance settings of the seagull that flies across the screen.
struct SeagullOptions {
    int32_t ipsMultiplier = 0;
    float speed = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("ipsMultiplier", ipsMultiplier);
        v("speed", speed);
    }
};

}  // namespace archipel
