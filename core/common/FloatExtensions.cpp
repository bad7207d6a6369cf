/*
 * Compares floats against inclusive bounds, the pair overload forwarding to the other; NaN is
 * never in range.
 */
#include "core/common/FloatExtensions.h"

namespace archipel {

bool FloatExtensions::IsInRange(float value, float minimum, float maximum) {
    return value >= minimum && value <= maximum;
}

bool FloatExtensions::IsInRange(float value, std::pair<float, float> range) {
    return IsInRange(value, range.first, range.second);
}

}  // namespace archipel
