/*
 * Turns a double into text, treating infinities, NaN, zero and whole values below 1e15 apart from
 * the rest.
 */
#include "core/ui/UINumberText.h"

#include <cmath>

#include <fmt/format.h>

namespace archipel {

std::string UINumberText::Plain(double value) {
    if (!std::isfinite(value)) return value > 0 ? "Infinity" : value < 0 ? "-Infinity" : "NaN";
    // Negative zero compares equal too, so it gives "0" and not "-0".
    if (value == 0) return "0";
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return fmt::format("{:.0f}", value);
    return fmt::format("{}", value);
}

}  // namespace archipel
