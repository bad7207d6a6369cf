#include "game/rewards/AnalConsts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"

namespace archipel {

namespace {
// Nearest whole number, ties to the even neighbour.
double RoundEven(double x) {
    return std::nearbyint(x);
}
}  // namespace

void AnalConsts::LogTimeInMinutes() {
    auto& engine = engine::Engine::Current();
    const double seconds = RoundEven(engine.Time().time);
    const int minutes = std::clamp(static_cast<int>(RoundEven(seconds / 60.0)), 1, 60);
    if (auto& attribution = engine.Services().attribution)
        attribution->LogEvent("Timer", {{"timer", std::to_string(minutes)}});
}

}  // namespace archipel
