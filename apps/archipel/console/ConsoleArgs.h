/*
 * Turns console words into numbers and checks how many words came; input that does not fit ends in
 * a CommandError instead of a return value.
 */
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "apps/archipel/console/Console.h"
#include "engine/JsonText.h"

namespace archipel::console {

inline double ParseNumber(const std::string& text, const char* what) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" leaves ptr short of end and
    // is refused. It does read "inf" and "nan", hence the isfinite test.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        throw CommandError(
            fmt::format("{} must be a number, not '{}'", what, engine::JsonText::Clip(text, 40)));
    return value;
}

inline int64_t ParseInteger(const std::string& text, const char* what) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw CommandError(
            fmt::format("{} must be a whole number, not '{}'", what, engine::JsonText::Clip(text, 40)));
    return value;
}

// Both bounds are inclusive, so equal min and max demand an exact count.
inline void ExpectArgs(const Console::Args& args, size_t min, size_t max, const std::string& usage) {
    if (args.size() < min || args.size() > max) throw CommandError("usage: " + usage);
}

}  // namespace archipel::console
