/*
 * Moves one icon through two tweens, a pop-up and then a flight. PlayShow stores the scale it aims
 * for and PlayHide derives its end scale from it, so showing comes first. Both tweens capture
 * this, so the component must stay alive at the same address while they run.
 */
#include "game/rewards/RewardTweenComponent.h"

#include "engine/TweenEngine.h"

namespace archipel {

void RewardTweenComponent::PlayShow(engine::TweenEngine& tweens, uint64_t link, int index, float toScale,
                                    uint64_t item, std::function<void()> onComplete) {
    itemID = item;
    scale = 0.f;
    shownScale_ = toScale;
    phase = Phase::Waiting;
    tweens
        .Value(0.f, toScale, kShowSeconds,
               [this](float value) {
                   // Set here rather than at the call, so an icon still in its delay counts as
                   // Waiting; index 3 waits 3 x 0.1 = 0.3 s.
                   phase = Phase::Showing;
                   scale = value;
               })
        .SetEase(engine::Ease::OutBack)
        .SetDelay(kShowDelayStep * index)
        .SetUpdate(true)
        .SetLink(link)
        .OnComplete(std::move(onComplete));
}

void RewardTweenComponent::PlayHide(engine::TweenEngine& tweens, uint64_t link,
                                    std::function<engine::Vec3()> target, std::function<void()> onComplete) {
    phase = Phase::Flying;
    const engine::Vec3 from = position;
    const float fromScale = scale;
    // A shown scale of 1.5 ends the flight at 1.0.
    const float toScale = shownScale_ / 1.5f;
    tweens
        .Value(0.f, 1.f, kHideSeconds,
               [this, from, fromScale, toScale, target = std::move(target)](float t) {
                   position = from + (target() - from) * t;
                   scale = fromScale + (toScale - fromScale) * t;
               })
        .SetEase(engine::Ease::InBack)
        .SetUpdate(true)
        .SetLink(link)
        .OnComplete([this, onComplete = std::move(onComplete)] {
            // Changed before the callback, which therefore already sees Arrived.
            phase = Phase::Arrived;
            if (onComplete) onComplete();
        });
}

}  // namespace archipel
