#pragma once

#include <cstdint>
#include <string>

#include "core/app/MonoBase.h"

namespace archipel {

// A particle effect of the interface (a burst of sparkles): the front-end plays `effect` each
// time `playCount` goes up.
class UIParticles : public engine::ComponentOf<UIParticles, MonoBase> {
public:
    std::string effect;
    int32_t playCount = 0;

    void Play() { ++playCount; }

    template <class V>
    void Fields(V& v) {
        v("effect", effect);
    }
};

}  // namespace archipel
