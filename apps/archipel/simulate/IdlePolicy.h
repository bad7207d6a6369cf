#pragma once

#include "apps/archipel/simulate/SensiblePolicy.h"

namespace archipel::sim {

// A player who builds, then leaves the game for hours: the first session lasts until the
// tutorial is done (at most half an hour), every later one a few minutes, and between them the
// phone sits with the game in the background or closed (every other time), so offline income and
// the timers that run while away are what the island earns.
class IdlePolicy : public SensiblePolicy {
public:
    std::string Name() const override { return "idle"; }
    double Act(SimGame& game) override;

    static constexpr double kFirstSessionSeconds = 30 * 60;
    static constexpr double kSessionSeconds = 5 * 60;
    static constexpr double kAwaySeconds = 4 * 3600;

private:
    double sessionStart_ = 0.0;
    bool firstSession_ = true;
    int absences_ = 0;
};

}  // namespace archipel::sim
