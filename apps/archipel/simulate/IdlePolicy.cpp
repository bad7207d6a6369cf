/*
 * Each call either plays on or first skips four hours through Leave, judged by how long the
 * current session has lasted.
 */
#include "apps/archipel/simulate/IdlePolicy.h"

namespace archipel::sim {

double IdlePolicy::Act(SimGame& game) {
    const double active = game.Now() - game.AwaySeconds();
    const double played = active - sessionStart_;
    const bool tutorialRuns = !game.Get("tutorial").value("running", Json()).is_null();
    const double length = firstSession_ ? kFirstSessionSeconds : kSessionSeconds;
    // A first session whose tutorial ends after 3 minutes runs on to 5; one whose tutorial ends
    // after 12 stops then.
    if (played < length && (!firstSession_ || tutorialRuns || played < kSessionSeconds)) return Play(game);
    // Away: in the background, or closed every other time.
    Wait("the player is away");
    game.Leave(kAwaySeconds, absences_ % 2 == 1);
    ++absences_;
    firstSession_ = false;
    sessionStart_ = game.Now() - game.AwaySeconds();
    lastLeft_ = sessionStart_;
    return Play(game);
}

}  // namespace archipel::sim
