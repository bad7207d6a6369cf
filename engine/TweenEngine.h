#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Easing.h"
#include "engine/FrameTime.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/TweenSequence.h"

namespace archipel::engine {

// Owns every running tween and sequence and advances them once per frame.
//
// A tween starts at the first Update after it was created (plus its delay): settings chained
// after creation apply, and getter-based tweens read their start value at that moment. Within
// one Update tweens advance, and complete, in the order they were created; tweens created by a
// callback wait for the next Update. Callbacks may create, kill or complete any tween, their own
// included. An exception from a callback is written to the engine log and the update goes on;
// one from a getter or setter also kills that tween (its target is usually gone).
//
// Default ease: OutQuad (Linear for sequences, empty tweens and delayed calls).
class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Reserves storage so the usual load runs without allocating tween records.
    void SetCapacity(int tweens, int sequences);
    // Seeds the shake directions (otherwise the run's "tweens" random stream).
    void SetRandomSeed(uint64_t seed);

    // Once per frame: game-time tweens advance by deltaTime (0 while the game is paused), real-time
    // tweens by unscaledDeltaTime.
    void Update(double deltaTime, double unscaledDeltaTime);
    void Update(const FrameTime& frame) { Update(frame.deltaTime, frame.unscaledDeltaTime); }

    // From one value to another.
    Tween Value(float from, float to, double duration, std::function<void(float)> setter);
    Tween Value(Vec3 from, Vec3 to, double duration, std::function<void(Vec3)> setter);
    // From the getter's value at the start to `to`.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, double duration);
    Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, double duration);
    // Position and scale of a transform, through its getter and setter.
    Tween Move(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, double duration);
    Tween Scale(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, double duration);
    Tween Scale(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float to, double duration);
    // Swings the value by `punch` and back, vibrato swings per second, each swing smaller; the swings
    // against the punch are scaled by elasticity (0..1). Ends exactly on the start value. The ease
    // applies to every swing.
    Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, double duration,
                int vibrato = 10, float elasticity = 1.f);
    // Shakes the value in random directions by up to `strength`, vibrato shakes per second; each
    // direction turns back by 180 degrees +- randomness. fadeOut shrinks the shakes towards the end;
    // ignoreZ keeps them in the x-y plane (interface elements). Ends exactly on the start value.
    Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, double duration,
                float strength = 1.f, int vibrato = 10, float randomness = 90.f, bool fadeOut = true,
                bool ignoreZ = false);
    // A tween that only takes time (a wait step in a sequence).
    Tween Empty(double duration);
    // Calls `callback` once after `seconds` (real seconds with realTime). It is a tween: kill it to
    // cancel; Kill(true) or Complete() call it at once.
    Tween DelayedCall(double seconds, TweenCallback callback, bool realTime = false);
    TweenSequence Sequence();

    // Kills every tween and sequence linked to `link`; a linked tween inside a sequence is taken
    // out of the timeline (the sequence plays on without it). With complete, each first jumps to
    // its end. Returns how many were killed.
    int Kill(uint64_t link, bool complete = false);
    // A tween or sequence linked to `link` is playing.
    bool IsTweening(uint64_t link) const;
    void KillAll(bool complete = false);
    // Top-level tweens and sequences alive (tweens inside sequences count with their sequence).
    int ActiveCount() const;
    // The live top-level tweens and sequences in start order: kind, settings and progress.
    nlohmann::ordered_json Describe() const;

private:
    std::shared_ptr<detail::TweenWorld> world_;
};

}  // namespace archipel::engine
