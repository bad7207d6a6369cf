/*
 * Turns the chained building calls of a sequence into operations on the tween world. Tweens in any
 * placement pass through Add, which checks both handles and hands their ids on; intervals and
 * callbacks go to the world directly. No timeline state is kept here, and each call returns the
 * same sequence, even when it had no effect.
 */
#include "engine/TweenSequence.h"

#include "engine/Log.h"
#include "engine/TweenWorld.h"

namespace archipel::engine {

using detail::TweenPlacement;

TweenSequence& TweenSequence::Add(const TweenHandle& tween, TweenPlacement placement, double atPosition) {
    const auto world = Lock();
    // Without a world there is nothing to build; returning the sequence lets the rest of the chain
    // run harmlessly.
    if (!world) return *this;
    const auto other = tween.world_.lock();
    // An id has meaning only within its own world; elsewhere the same number could name an
    // unrelated tween.
    if (other && other != world) {
        EngineLog::Warning("Tween: a sequence cannot take a tween of another tween engine");
        return *this;
    }
    // A dead or empty handle reaches the world as id 0, which reports it.
    world->AddToSequence(Id(), other ? tween.id_ : 0, placement, atPosition);
    return *this;
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    // The world reads the position for Insert alone, so 0.0 is a filler here.
    return Add(tween, TweenPlacement::Append, 0.0);
}

TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
    return Add(tween, TweenPlacement::Join, 0.0);
}

TweenSequence& TweenSequence::Insert(double atPosition, const TweenHandle& tween) {
    return Add(tween, TweenPlacement::Insert, atPosition);
}

TweenSequence& TweenSequence::Prepend(const TweenHandle& tween) {
    return Add(tween, TweenPlacement::Prepend, 0.0);
}

TweenSequence& TweenSequence::AppendInterval(double seconds) {
    if (const auto world = Lock()) world->AddInterval(Id(), TweenPlacement::Append, seconds);
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(double seconds) {
    if (const auto world = Lock()) world->AddInterval(Id(), TweenPlacement::Prepend, seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(TweenCallback callback) {
    if (const auto world = Lock()) world->AddCallback(Id(), TweenPlacement::Append, 0.0, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(double atPosition, TweenCallback callback) {
    if (const auto world = Lock()) {
        world->AddCallback(Id(), TweenPlacement::Insert, atPosition, std::move(callback));
    }
    return *this;
}

TweenSequence& TweenSequence::PrependCallback(TweenCallback callback) {
    if (const auto world = Lock())
        world->AddCallback(Id(), TweenPlacement::Prepend, 0.0, std::move(callback));
    return *this;
}

}  // namespace archipel::engine
