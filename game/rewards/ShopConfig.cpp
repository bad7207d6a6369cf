/*
 * Checks the free amounts and reports each bad one under its list index, so the third amount is
 * named by freeGemAmounts and 2.
 */
#include "game/rewards/ShopConfig.h"

#include <cmath>

#include <fmt/format.h>

namespace archipel {

void ShopConfig::Check(FieldReader& reader) const {
    for (size_t i = 0; i < freeGemAmounts.size(); ++i) {
        // NaN compares false with 0, so the isfinite test is what catches it.
        if (!std::isfinite(freeGemAmounts[i]) || freeGemAmounts[i] < 0.0) {
            reader.Enter("freeGemAmounts");
            reader.Enter(std::to_string(i));
            reader.Fail(fmt::format("expected an amount of 0 or more, got {}", freeGemAmounts[i]));
        }
    }
}

}  // namespace archipel
