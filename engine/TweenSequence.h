#pragma once

#include "engine/TweenOptions.h"

namespace archipel::engine {

class TweenEngine;

// Handle of a sequence: a timeline of tweens, nested sequences, intervals and callbacks, played as
// one tween. Elements can be added until the sequence first updates; a tween (or sequence) can be
// added only before it has started, and belongs to this sequence from then on. A tween's delay
// becomes its offset: Append places it at the current end + its delay.
//
//   engine.Sequence().Append(fadeIn).Join(scaleUp).AppendInterval(1).AppendCallback(done);
class TweenSequence final : public TweenOptions<TweenSequence> {
public:
    TweenSequence() = default;

    // At the end of the timeline so far.
    TweenSequence& Append(const TweenHandle& tween);
    // At the same time as the element last appended, joined or inserted (it starts with it).
    TweenSequence& Join(const TweenHandle& tween);
    // At a time from the start of the timeline.
    TweenSequence& Insert(double atPosition, const TweenHandle& tween);
    // At the start; everything already there moves later by the tween's length.
    TweenSequence& Prepend(const TweenHandle& tween);
    TweenSequence& AppendInterval(double seconds);
    TweenSequence& PrependInterval(double seconds);
    TweenSequence& AppendCallback(TweenCallback callback);
    TweenSequence& InsertCallback(double atPosition, TweenCallback callback);
    // At time 0, nothing moves.
    TweenSequence& PrependCallback(TweenCallback callback);

private:
    friend class TweenEngine;
    TweenSequence(std::weak_ptr<detail::TweenWorld> world, uint64_t id)
        : TweenOptions(std::move(world), id) {}
    TweenSequence& Add(const TweenHandle& tween, detail::TweenPlacement placement, double atPosition);
};

}  // namespace archipel::engine
