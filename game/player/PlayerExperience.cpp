#include "game/player/PlayerExperience.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/common/MRnd.h"

namespace archipel {

void PlayerExperience::Initialize(double threshold, float curveMultiplier) {
    initialThreshold = threshold;
    multiplier = curveMultiplier;
    UpdateThreshold();
}

void PlayerExperience::UpdateThreshold() {
    currentThreshold = MRnd::RoundByNearest(
        initialThreshold * std::pow(static_cast<double>(level) + 1.0, multiplier), 100.0);
}

double PlayerExperience::CurrentExp() const {
    return std::clamp(currentExp, 0.0, std::numeric_limits<double>::max());
}

double PlayerExperience::CurrentThreshold() const {
    return std::clamp(currentThreshold, 1.0, std::numeric_limits<double>::max());
}

float PlayerExperience::Progress() const {
    return static_cast<float>(CurrentExp() / CurrentThreshold());
}

}  // namespace archipel
