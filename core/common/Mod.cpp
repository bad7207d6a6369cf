/*
 * Clamps only on reading; the stored multiplier may lie outside the limits.
 */
#include "core/common/Mod.h"

#include <algorithm>

namespace archipel {

float Mod::Multiplier() const {
    return std::clamp(multiplier, kMinimum, kMaximum);
}

}  // namespace archipel
