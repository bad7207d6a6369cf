/*
 * Tests a value against both inclusive bounds; min above max admits nothing.
 */
#include "core/common/RangedInt.h"

namespace archipel {

bool RangedInt::IsInRange(int32_t value) const {
    return value >= min && value <= max;
}

}  // namespace archipel
