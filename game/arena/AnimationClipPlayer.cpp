/*
 * Starts clips on one engine clip clock and advances it by the frame's delta time in Update. A
 * clip that runs out calls the end callback given to Play, and a hit goes to the attack handlers
 * on the same object.
 */
#include "game/arena/AnimationClipPlayer.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "game/arena/AttackEventHandlerComponent.h"

namespace archipel {

// Play and Update reach the clock through here, so the hit callback is bound before a clip starts
// or ticks.
engine::ClipClock& AnimationClipPlayer::Playback() {
    if (!bound_) {
        bound_ = true;
        playback_.onHit = [this] { OnHit(); };
    }
    return playback_;
}

void AnimationClipPlayer::Play(const engine::AnimationClip& clip, bool looping) {
    currentState = clip;
    loop = looping;
    // Drops the end callback of the clip being replaced.
    onEnd = nullptr;
    Playback().Play(clip, looping);
}

void AnimationClipPlayer::Play(const engine::AnimationClip& clip, std::function<void()> end) {
    currentState = clip;
    loop = false;
    onEnd = std::move(end);
    Playback().Play(clip, [this] {
        // Taken first: the callback may start the next clip with an end of its own.
        auto done = std::move(onEnd);
        onEnd = nullptr;
        if (done) done();
    });
}

bool AnimationClipPlayer::IsPlaying(const engine::AnimationClip& clip) const {
    return playback_.IsPlaying(clip.name);
}

bool AnimationClipPlayer::IsPlaying() const {
    return playback_.IsPlaying();
}

float AnimationClipPlayer::NormalizedTime() const {
    return playback_.NormalizedTime();
}

void AnimationClipPlayer::Update() {
    Playback().Tick(static_cast<float>(engine().Time().deltaTime));
}

void AnimationClipPlayer::OnHit() {
    // Collected first, so an attack that changes the object's components does not disturb the loop
    // over them.
    std::vector<AttackEventHandlerComponent*> receivers;
    for (const auto& component : gameObject().Components())
        if (auto* receiver = dynamic_cast<AttackEventHandlerComponent*>(component.get()))
            if (receiver->enabled()) receivers.push_back(receiver);
    for (auto* receiver : receivers) receiver->AttackPerformed();
}

}  // namespace archipel
