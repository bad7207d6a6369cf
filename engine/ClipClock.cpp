/*
 * Tick moves the clip's time forward and calls onHit, then onEnd, from inside itself. Play and
 * Stop bump the generation, which Tick compares after onHit. No callback runs outside Tick.
 */
#include "engine/ClipClock.h"

#include <algorithm>
#include <cmath>

namespace archipel::engine {

void ClipClock::Play(const AnimationClip& clip, bool loop) {
    clip_ = clip;
    loop_ = loop;
    onEnd_ = nullptr;
    playing_ = true;
    hitDone_ = false;
    time_ = 0.f;
    ++generation_;
}

void ClipClock::Play(const AnimationClip& clip, std::function<void()> onEnd) {
    Play(clip, false);
    // Set last, because the inner Play clears it.
    onEnd_ = std::move(onEnd);
}

void ClipClock::Stop() {
    playing_ = false;
    onEnd_ = nullptr;
    ++generation_;
}

float ClipClock::NormalizedTime() const {
    if (clip_.length <= 0.f) return 1.f;
    return std::clamp(time_ / clip_.length, 0.f, 1.f);
}

void ClipClock::Tick(float deltaSeconds) {
    if (!playing_) return;
    const unsigned generation = generation_;
    time_ += std::max(deltaSeconds, 0.f);
    // A hit time beyond the clip's length fires at its end, before onEnd.
    if (!hitDone_ && clip_.hitTime >= 0.f && time_ >= std::min(clip_.hitTime, clip_.length) - kTimeSlack) {
        hitDone_ = true;
        if (onHit) onHit();
        if (generation != generation_) return;
    }
    if (time_ < clip_.length - kTimeSlack) return;
    if (loop_ && clip_.length > 0.f) {
        // One round per tick at most: a long frame does not replay hit events in a burst.
        time_ = std::fmod(time_, clip_.length);
        // With length 1 and hit time 0.2, a time of 1.4 wraps to 0.4, so that round's hit is
        // skipped.
        hitDone_ = clip_.hitTime >= 0.f && time_ >= clip_.hitTime;
        return;
    }
    playing_ = false;
    time_ = clip_.length;
    // Moved out first, since the callback may call Play, which overwrites onEnd_.
    auto onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    if (onEnd) onEnd();
}

}  // namespace archipel::engine
