#pragma once

#include <utility>

namespace archipel {

// Inclusive range checks on single-precision values.
struct FloatExtensions {
    static bool IsInRange(float value, float minimum, float maximum);
    // range = (minimum, maximum)
    static bool IsInRange(float value, std::pair<float, float> range);
};

}  // namespace archipel
