/*
 * Chances and ranges draw from the one stream behind rng(), so an added or reordered call shifts
 * later results; presentation draws and ids have their own generators, and the arithmetic helpers
 * keep no state.
 */
#include "core/common/MRnd.h"

#include <algorithm>
#include <cmath>

#include "core/common/NumberUtils.h"

namespace archipel {

engine::Random& MRnd::rng() {
    static engine::NamedGenerator<engine::Random> generator("MRnd");
    return generator.Get();
}

engine::Random& MRnd::presentationRng() {
    static engine::NamedGenerator<engine::Random> generator("MRnd.presentation");
    return generator.Get();
}

engine::UniqueIdGenerator& MRnd::idGenerator() {
    static engine::NamedGenerator<engine::UniqueIdGenerator> generator("MRnd.idGenerator");
    return generator.Get();
}

uint64_t MRnd::RandomID() {
    return idGenerator().Next();
}

bool MRnd::Roll(int percent) {
    // The draw is made even at 0 or 100 percent, so the chance given does not shift later draws.
    return rng().Range(0, 99) < std::clamp(percent, 0, 100);
}

bool MRnd::Roll(float percent) {
    const int draw = rng().Range(0, 99);
    // Whole draws round fractions up: 12.5 succeeds on 0 to 12, 13 in 100.
    return std::clamp(percent, 0.f, 100.f) > static_cast<float>(draw);
}

int MRnd::RandomRange(int min, int max) {
    return rng().Range(min, max);
}

double MRnd::RandomRange(double minimum, double maximum) {
    return minimum + (maximum - minimum) * rng().Uniform01();
}

double MRnd::Clamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

double MRnd::Lerp(double a, double b, double t) {
    return b * t + (1.0 - t) * a;
}

double MRnd::RoundByNearest(double x, double nearest) {
    if (nearest == 0.0) return x;
    return NumberUtils::RoundHalfEven(x / nearest) * nearest;
}

double MRnd::ExponentialProgress01(double progress, double scale) {
    const double exponent = std::log(progress) / std::log(scale) + 1.0;
    // Clamp would pass NaN through, as both its comparisons are false for it. With scale 100,
    // progress 0.1 gives -0.5 + 1 = 0.5.
    if (std::isnan(exponent)) return 0.0;
    return Clamp(exponent, 0.0, 1.0);
}

}  // namespace archipel
