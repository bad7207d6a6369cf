#include "core/common/IntExtensions.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace archipel {

std::string IntExtensions::SB;

namespace {

struct ClockParts {
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
};

ClockParts Split(int64_t totalSeconds) {
    if (totalSeconds < 0) totalSeconds = 0;
    return {totalSeconds / 86400, totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60};
}

// Writes `amount` with at least `digits` digits ("{0:D2}" pads to 05).
void AppendNumber(std::string& out, int64_t amount, size_t digits) {
    const fmt::format_int text(amount);
    if (text.size() < digits) out.append(digits - text.size(), '0');
    out.append(text.data(), text.size());
}

// Appends the day, hour and minute parts, each as two digits at least, its unit letter when
// withSigns, and ':'.
void AppendLeadingParts(std::string& out, const ClockParts& parts, bool includeMinutes, bool withSigns) {
    const auto append = [&](int64_t amount, char sign) {
        AppendNumber(out, amount, 2);
        if (withSigns) out.push_back(sign);
        out.push_back(':');
    };
    if (parts.days > 0) append(parts.days, 'd');
    if (parts.hours > 0) append(parts.hours, 'h');
    if (includeMinutes || parts.minutes > 0) append(parts.minutes, 'm');
}

}  // namespace

std::string IntExtensions::Time(int seconds, bool includeMinutes) {
    return Time(static_cast<int64_t>(seconds), includeMinutes);
}

std::string IntExtensions::Time(int64_t seconds, bool includeMinutes) {
    const ClockParts parts = Split(seconds);
    SB.clear();
    AppendLeadingParts(SB, parts, includeMinutes, true);
    AppendNumber(SB, parts.seconds, 2);
    SB.push_back('s');
    return SB;
}

std::string IntExtensions::TimeNoSigns(int seconds, bool includeMinutes) {
    return TimeNoSigns(static_cast<int64_t>(seconds), includeMinutes);
}

std::string IntExtensions::TimeNoSigns(int64_t seconds, bool includeMinutes) {
    const ClockParts parts = Split(seconds);
    SB.clear();
    AppendLeadingParts(SB, parts, includeMinutes, false);
    AppendNumber(SB, parts.seconds, 2);
    return SB;
}

std::string IntExtensions::Time(double seconds, bool includeMinutes) {
    // NaN and negative times read as zero; absurdly long ones are capped well inside int64.
    constexpr double kMaxMilliseconds = 9.0e18;
    double milliseconds = seconds > 0.0 ? std::round(seconds * 1000.0) : 0.0;
    if (milliseconds > kMaxMilliseconds) milliseconds = kMaxMilliseconds;
    const auto totalMilliseconds = static_cast<int64_t>(milliseconds);
    const ClockParts parts = Split(totalMilliseconds / 1000);
    const int64_t millisecondPart = totalMilliseconds % 1000;

    SB.clear();
    AppendLeadingParts(SB, parts, includeMinutes, true);
    AppendNumber(SB, parts.seconds, 1);
    if (millisecondPart != 0) {
        // The millisecond count is written as it is, unpadded: 5.05 s reads "5.50s".
        SB.push_back('.');
        AppendNumber(SB, millisecondPart, 1);
    }
    SB.push_back('s');
    return SB;
}

}  // namespace archipel
