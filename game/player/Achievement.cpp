/*
 * Works out the counts an achievement needs from its balance constants and tracks progress towards
 * the next level. Both thresholds come from one formula, applied to the claimed level and to the
 * one after it.
 */
#include "game/player/Achievement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/BalanceConfig.h"

namespace archipel {

int32_t Achievement::CalculateThresholdForLevel(int32_t level, int32_t baseValue, float multiplier) {
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Level 2, base 10 and multiplier 1.5 give 2.25 * 20 = 45, which is cut down to the whole
    // multiple 40.
    const float raw = std::pow(multiplier, static_cast<float>(level)) *
                      (static_cast<float>(level) * static_cast<float>(baseValue));
    if (std::isnan(raw)) return std::max(baseValue, 0);
    // Ties to the even neighbour (the default rounding mode).
    const double r = std::nearbyint(static_cast<double>(raw));
    double result = r;
    if (baseValue != 0) {
        const float steps = std::floor(static_cast<float>(r) / static_cast<float>(baseValue));
        result = static_cast<double>(baseValue) * static_cast<double>(steps);
    }
    result = std::max(static_cast<double>(baseValue), result);
    // Clamped before the cast, because converting an out-of-range double to int32_t is undefined.
    return static_cast<int32_t>(std::clamp(result, -kMax, kMax));
}

const AchievementWrapper* Achievement::Balance() const {
    const auto* config = Config();
    if (!config || !App::balance) return nullptr;
    return App::balance->GetAchievementConstants(config->type);
}

int32_t Achievement::LastThreshold() const {
    const auto* constants = Balance();
    // Level 0 needs its own answer: the formula never goes below the base value, so it would not
    // give 0 for a positive base.
    if (level <= 0 || !constants) return 0;
    return CalculateThresholdForLevel(level, constants->baseThreshold, constants->thresholdMultiplier);
}

int32_t Achievement::CurrentThreshold() const {
    const auto* constants = Balance();
    if (!constants) return kUnreachable;
    const int32_t next = level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
    return CalculateThresholdForLevel(next, constants->baseThreshold, constants->thresholdMultiplier);
}

float Achievement::Progress() const {
    const double last = LastThreshold();
    const double span = static_cast<double>(CurrentThreshold()) - last;
    // Equal thresholds, as when both saturate, would divide by zero, so progress is then all or
    // nothing.
    if (span <= 0.0) return count >= CurrentThreshold() ? 1.0f : 0.0f;
    return static_cast<float>((static_cast<double>(count) - last) / span);
}

void Achievement::Increment() {
    if (count < std::numeric_limits<int32_t>::max()) ++count;
    // Raised again on each further deed while a level waits to be claimed, not just on the first.
    if (count >= CurrentThreshold()) Events::OnAchivementChanged.Raise();
}

}  // namespace archipel
