#pragma once

#include <cstdint>
#include <functional>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace archipel::engine {
class TweenEngine;
}

namespace archipel {

// One flying icon of the currency flight: it pops up where it was placed, then flies to its
// counter and shrinks. Plain state in screen pixels that a front-end draws; the motion is done by
// the tween engine, on real time (a paused game still shows where its money went).
class RewardTweenComponent {
public:
    static constexpr double kShowSeconds = 0.3;
    static constexpr double kShowDelayStep = 0.1;
    static constexpr double kHideSeconds = 0.6;

    enum class Phase { Waiting, Showing, Flying, Arrived };

    uint64_t itemID = 0;
    engine::Vec3 position;
    float scale = 0.f;
    Phase phase = Phase::Waiting;

    // Scales from 0 to `toScale` with an overshoot after index x 0.1 s; `onComplete` follows.
    void PlayShow(engine::TweenEngine& tweens, uint64_t link, int index, float toScale, uint64_t item,
                  std::function<void()> onComplete);
    // Flies to `target` (asked every frame, so a moving counter is still met) while shrinking to
    // a third less than the shown scale, pulling back before it goes; `onComplete` follows.
    void PlayHide(engine::TweenEngine& tweens, uint64_t link, std::function<engine::Vec3()> target,
                  std::function<void()> onComplete);

private:
    float shownScale_ = 1.f;
};

}  // namespace archipel
