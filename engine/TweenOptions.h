#pragma once

#include "engine/TweenHandle.h"

namespace archipel::engine {

// The chainable settings shared by tweens and sequences:
//   engine.Value(0, 1, 0.3, set).SetEase(Ease::OutBack).SetDelay(0.1).OnComplete(done);
// Settings are read when the tween starts (its first update after the delay) unless noted.
template <class Self>
class TweenOptions : public TweenHandle {
public:
    // Default ease: OutQuad for tweens, Linear for sequences (applied to the whole timeline).
    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return self();
    }
    Self& SetEase(EaseFunction curve) {
        DoSetEase(std::move(curve));
        return self();
    }
    // Seconds before the start. Inside a sequence the delay becomes the insertion offset.
    Self& SetDelay(double seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // count: 1 plays once, -1 loops forever (counted as 1 inside a sequence).
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        DoSetLoops(count, type);
        return self();
    }
    // true: advances with real time, also while the game is paused or slowed down.
    Self& SetUpdate(bool realTime) {
        DoSetUpdate(realTime);
        return self();
    }
    // A key (usually an object id) for TweenEngine::Kill(link). 0 means none.
    Self& SetLink(uint64_t link) {
        DoSetLink(link);
        return self();
    }
    // On by default: a completed tween is removed. Off: it stays, paused at its end, to be restarted.
    Self& SetAutoKill(bool autoKill) {
        DoSetAutoKill(autoKill);
        return self();
    }

    // Called when it starts playing from its beginning (after the delay; again after a restart).
    Self& OnStart(TweenCallback callback) {
        return Set(detail::TweenCallbackKind::Start, std::move(callback));
    }
    // Called after every update that moved it.
    Self& OnUpdate(TweenCallback callback) {
        return Set(detail::TweenCallbackKind::Update, std::move(callback));
    }
    // Called once for every loop completed (the last one included), also several in one big step.
    Self& OnStepComplete(TweenCallback callback) {
        return Set(detail::TweenCallbackKind::StepComplete, std::move(callback));
    }
    // Called once when it reaches its end.
    Self& OnComplete(TweenCallback callback) {
        return Set(detail::TweenCallbackKind::Complete, std::move(callback));
    }
    // Called once when it dies: killed, by link, by its sequence, or removed after completing.
    Self& OnKill(TweenCallback callback) { return Set(detail::TweenCallbackKind::Kill, std::move(callback)); }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& Set(detail::TweenCallbackKind kind, TweenCallback callback) {
        DoSetCallback(kind, std::move(callback));
        return self();
    }
};

}  // namespace archipel::engine
