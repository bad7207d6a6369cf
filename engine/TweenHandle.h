#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Easing.h"

namespace archipel::engine {

namespace detail {
class TweenWorld;
enum class TweenCallbackKind : uint8_t { Start, Update, StepComplete, Complete, Kill };
enum class TweenPlacement : uint8_t { Append, Join, Insert, Prepend };
}  // namespace detail

// Restart jumps back to the start value at each loop; Yoyo plays every other loop backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

std::string_view LoopTypeName(LoopType type);
std::optional<LoopType> ParseLoopType(std::string_view name);

using TweenCallback = std::function<void()>;

// A small id-based reference to a tween or a sequence of a TweenEngine. It stays safe to use
// after the tween has ended, and after the engine is gone: every operation on a dead handle does
// nothing and every query answers as for an inactive tween.
//
// A tween put into a sequence is driven by that sequence only: its own playback controls (Kill,
// Complete, Pause, Play, Restart, Rewind, Goto) are refused with a warning; control the sequence.
class TweenHandle {
public:
    TweenHandle() = default;

    // Alive: not killed, and not yet removed after completing.
    bool IsActive() const;
    // Alive, not paused, not complete (for a nested tween: its outermost sequence is playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsNested() const;

    // Stops the tween; with complete, it first jumps to the end and calls OnComplete. OnKill is
    // called once, whatever ends the tween.
    void Kill(bool complete = false);
    // Jumps to the end value and calls OnComplete (then kills it unless auto-kill is off). An
    // infinitely looping tween ends at the end of its current loop. withCallbacks = false skips the
    // callbacks placed inside a sequence and those of its nested tweens.
    void Complete(bool withCallbacks = true);
    void Pause();
    // Resumes a paused tween; a completed one stays complete (use Restart).
    void Play();
    // Back to the start (with the delay again unless includeDelay is false) and playing.
    void Restart(bool includeDelay = true);
    // Back to the start and paused, without callbacks.
    void Rewind(bool includeDelay = true);
    // Jumps to a time (seconds from the start, loops included, delay excluded) without the callbacks
    // between; landing on the end completes the tween.
    void Goto(double position, bool andPlay = false);

    // One loop, or all loops (infinite for infinite loops). Seconds, delay excluded.
    double Duration(bool includeLoops = true) const;
    // Time played so far, delay excluded; without includeLoops, the time within the current loop.
    double Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    uint64_t Id() const { return id_; }
    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.id_ == b.id_ && !a.world_.owner_before(b.world_) && !b.world_.owner_before(a.world_);
    }

protected:
    TweenHandle(std::weak_ptr<detail::TweenWorld> world, uint64_t id) : world_(std::move(world)), id_(id) {}

    void DoSetEase(Ease ease);
    void DoSetEase(EaseFunction curve);
    void DoSetDelay(double seconds);
    void DoSetLoops(int count, LoopType type);
    void DoSetUpdate(bool realTime);
    void DoSetLink(uint64_t link);
    void DoSetAutoKill(bool autoKill);
    void DoSetCallback(detail::TweenCallbackKind kind, TweenCallback callback);

    std::shared_ptr<detail::TweenWorld> Lock() const { return world_.lock(); }

private:
    friend class TweenSequence;

    std::weak_ptr<detail::TweenWorld> world_;
    uint64_t id_ = 0;
};

}  // namespace archipel::engine
