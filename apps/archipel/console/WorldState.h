#pragma once

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

// A canonical description of the live world, the same byte for byte whenever the same boot and
// commands ran: the frame loop's counters and clocks, the wall clock, every scene with its object
// tree in order (name, tag, layer, active flag, local position and scale, components with their
// enabled flags), the tweens in flight, the running routines, the countdown timers and the
// windows. Instance ids and tween links are left out: they count objects of the whole process,
// not of one run.
nlohmann::ordered_json DescribeWorld(engine::Engine& engine);

}  // namespace archipel
