/*
 * Slides the window by writing its local position: the start is set at once, then a one-step
 * timeline eases it to the end.
 */
#include "core/ui/WindowMoveTween.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

void WindowMoveTween::Prepare(bool in) {
    // The jump happens on each play, so a show that interrupts a half-finished hide begins at
    // startPositionIn, not where the window had got to.
    transform().localPosition = in ? startPositionIn : startPositionOut;
}

engine::TweenSequence WindowMoveTween::GetInSequence() {
    auto& tweens = engine().Tweens();
    auto setPosition = [this](engine::Vec3 v) { transform().localPosition = v; };
    auto sequence = tweens.Sequence();
    sequence.Append(tweens.Value(startPositionIn, endPositionIn, durationIn, setPosition).SetEase(easeIn));
    return sequence;
}

engine::TweenSequence WindowMoveTween::GetOutSequence() {
    auto& tweens = engine().Tweens();
    auto setPosition = [this](engine::Vec3 v) { transform().localPosition = v; };
    auto sequence = tweens.Sequence();
    sequence.Append(
        tweens.Value(startPositionOut, endPositionOut, durationOut, setPosition).SetEase(easeOut));
    return sequence;
}

}  // namespace archipel
