#pragma once

#include "engine/TweenOptions.h"

namespace archipel::engine {

class TweenEngine;

// Handle of one tween (value, move, scale, punch, shake, empty or delayed call) of a TweenEngine.
class Tween final : public TweenOptions<Tween> {
public:
    Tween() = default;

private:
    friend class TweenEngine;
    Tween(std::weak_ptr<detail::TweenWorld> world, uint64_t id) : TweenOptions(std::move(world), id) {}
};

}  // namespace archipel::engine
