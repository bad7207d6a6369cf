#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace archipel {

// Keeps numbers that come from outside (grants, rewards, remote values, content, saves) or grow
// without bound (amounts, thresholds) finite. Infinity and NaN would be written as null by the
// save writer and refused by the next load; clamping at the place a number enters keeps the game
// and its save intact. The largest finite double is the ceiling, as the number texts show it.
struct Finite {
    static constexpr double kMax = std::numeric_limits<double>::max();

    // NaN reads as `fallback`, infinities as the nearest end of [lo, hi].
    static double Clamp(double value, double lo, double hi, double fallback = 0.0) {
        if (std::isnan(value)) return std::clamp(fallback, lo, hi);
        return std::clamp(value, lo, hi);
    }
    // Any finite double; NaN reads as `fallback`.
    static double Value(double value, double fallback = 0.0) { return Clamp(value, -kMax, kMax, fallback); }
    // An amount, price or threshold: finite and not negative.
    static double Amount(double value) { return Clamp(value, 0.0, kMax, 0.0); }
    // A float figure within float range.
    static float Float(double value, float fallback = 0.f) {
        constexpr double max = std::numeric_limits<float>::max();
        return static_cast<float>(Clamp(value, -max, max, fallback));
    }
};

}  // namespace archipel
