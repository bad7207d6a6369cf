#pragma once

#include <functional>
#include <string>

namespace archipel::engine {

// An authored animation clip reduced to its timing: how long it plays and when its hit event
// falls (no hit event when negative).
struct AnimationClip {
    std::string name;
    float length = 1.f;
    float hitTime = -1.f;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("length", length);
        v("hitTime", hitTime);
    }
};

// Plays one clip at a time on game time, as an animation player would, and raises the clip's hit
// event and its end. A looping clip starts over at its end (its hit event fires every round);
// a clip of no length ends on the first tick. Nothing is drawn: a front-end reads the clip and its
// normalised time.
class ClipClock {
public:
    // Sums of frame times in single precision miss a moment by a rounding (sixty frames of 1/60 s
    // add up to 0.99999994 s): a moment counts as reached this close to it, so a clip of 1 s ends
    // on its sixtieth frame at 60 frames a second as on its tenth at 10.
    static constexpr float kTimeSlack = 1e-4f;

    // Called when the playing clip passes its hit time.
    std::function<void()> onHit;

    void Play(const AnimationClip& clip, bool loop);
    // Plays once and calls `onEnd` when the clip has run to its end (not when another replaces it).
    void Play(const AnimationClip& clip, std::function<void()> onEnd);
    void Stop();
    bool IsPlaying(const std::string& clipName) const { return playing_ && clip_.name == clipName; }
    bool IsPlaying() const { return playing_; }
    const std::string& CurrentName() const { return clip_.name; }
    float Time() const { return time_; }
    // 0..1 through the clip.
    float NormalizedTime() const;

    void Tick(float deltaSeconds);

private:
    AnimationClip clip_;
    bool playing_ = false;
    bool loop_ = false;
    bool hitDone_ = false;
    float time_ = 0.f;
    std::function<void()> onEnd_;
    // Bumped by every Play, so a callback that starts another clip ends this tick's work.
    unsigned generation_ = 0;
};

}  // namespace archipel::engine
