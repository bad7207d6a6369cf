#pragma once

#include <string>

#include "core/app/MonoBase.h"

namespace archipel {

// The default animation clip of an interface object, sampled by animation sequences: `time` is
// the sampled point from 0 (start) to 1 (end), which the front-end shows as that frame of `clip`.
class UIAnimationClip : public engine::ComponentOf<UIAnimationClip, MonoBase> {
public:
    std::string clip;
    float time = 0.f;

    void Sample(float normalizedTime) { time = normalizedTime; }

    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("time", time);
    }
};

}  // namespace archipel
