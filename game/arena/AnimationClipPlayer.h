#pragma once

#include <functional>

#include "core/app/MonoBase.h"
#include "engine/ClipClock.h"
#include "engine/Object.h"

namespace archipel {

// The animation player of a unit body: plays one clip at a time on game time, calls `onEnd` when a
// clip played once has run out, and sends the clip's hit event to the body's
// AttackEventHandlerComponent, as an animation event reaches the components of its object.
class AnimationClipPlayer : public engine::ComponentOf<AnimationClipPlayer, MonoBase> {
public:
    // The clip playing (or last played); its name is empty before the first play.
    engine::AnimationClip currentState;
    // Called once when a clip played once reaches its end (not when another replaces it).
    std::function<void()> onEnd;
    bool loop = false;

    void Play(const engine::AnimationClip& clip, bool loop);
    void Play(const engine::AnimationClip& clip, std::function<void()> onEnd);
    bool IsPlaying(const engine::AnimationClip& clip) const;
    bool IsPlaying() const;
    // 0..1 through the playing clip.
    float NormalizedTime() const;
    // The playback of the engine that times the clips; bound on first use.
    engine::ClipClock& Playback();

    template <class V>
    void Fields(V&) {}

protected:
    void Update() override;

private:
    void OnHit();

    engine::ClipClock playback_;
    bool bound_ = false;
};

}  // namespace archipel
