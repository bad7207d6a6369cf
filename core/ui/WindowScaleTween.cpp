/*
 * Animates the scale and the canvas group's alpha together. A show starts from zero in both, while
 * a hide starts from whatever the window has at that moment and takes both down to zero.
 */
#include "core/ui/WindowScaleTween.h"

#include "core/ui/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

void WindowScaleTween::Prepare(bool in) {
    // Other animations of the window's transform would fight this one.
    engine().Tweens().Kill(gameObject().InstanceId());
    // Only a show is reset. A hide that interrupts a show at scale 0.6 shrinks from 0.6 instead of
    // jumping first.
    if (in) {
        transform().localScale = {0.f, 0.f, 0.f};
        Group().alpha = 0.f;
    }
}

engine::TweenSequence WindowScaleTween::GetInSequence() {
    auto& tweens = engine().Tweens();
    auto setScale = [this](engine::Vec3 v) { transform().localScale = v; };
    auto setAlpha = [this](float a) { Group().alpha = a; };
    auto sequence = tweens.Sequence();
    sequence.Append(
        tweens.Value(engine::Vec3{0.f, 0.f, 0.f}, engine::Vec3{1.f, 1.f, 1.f}, durationIn, setScale)
            .SetEase(easeIn));
    // The fade runs alongside the growth for a quarter of its time: 0.075 s with the default 0.3
    // s.
    sequence.Join(tweens.Value(0.f, 1.f, durationIn * 0.25, setAlpha));
    return sequence;
}

engine::TweenSequence WindowScaleTween::GetOutSequence() {
    auto& tweens = engine().Tweens();
    auto getScale = [this] { return transform().localScale; };
    auto setScale = [this](engine::Vec3 v) { transform().localScale = v; };
    auto getAlpha = [this] { return Group().alpha; };
    auto setAlpha = [this](float a) { Group().alpha = a; };
    auto sequence = tweens.Sequence();
    sequence.Append(tweens.Scale(getScale, setScale, 0.f, durationOut).SetEase(easeOut));
    sequence.Join(tweens.To(getAlpha, setAlpha, 0.f, durationOut));
    return sequence;
}

}  // namespace archipel
