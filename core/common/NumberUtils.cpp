#include "core/common/NumberUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace archipel {

std::string NumberUtils::unit;

namespace {

// 1000^k for every exponent a finite double can reach (1000^102 is about 1e306); the entry past
// the end is infinity. Read from decimal literals so each power is the correctly rounded double.
struct PowersOf1000 {
    static constexpr int kCount = 104;
    std::array<double, kCount> values{};

    PowersOf1000() {
        for (int k = 0; k < kCount; ++k) {
            const std::string text = fmt::format("1e{}", 3 * k);
            values[static_cast<size_t>(k)] = std::strtod(text.c_str(), nullptr);
        }
    }
};

const PowersOf1000& Powers() {
    static const PowersOf1000 powers;
    return powers;
}

constexpr std::array<double, 16> kPowersOf10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Rounds to a whole number, ties to even, after cleaning the value to 15 significant digits (the
// precision a double reliably carries in decimal). From 1e15 up the cleanup would drop integer
// digits, and every double there is within 1/8 of a whole number anyway, so it is skipped.
double RoundWholeHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    const double magnitude = std::fabs(x);
    // Cleaning moves x by at most half a unit of its 15th digit, which is below magnitude x 1e-14;
    // only a value that close to a midpoint can round differently once cleaned. Skipping the text
    // round trip for all others keeps formatting cheap.
    const double toMidpoint = std::fabs(x - (std::floor(x) + 0.5));
    // An exact midpoint below 1e14 already is its own 15-digit text.
    const bool exactMidpoint = toMidpoint == 0.0 && magnitude < 1e14;
    if (magnitude < 1e15 && toMidpoint <= magnitude * 1e-14 && !exactMidpoint) {
        char buffer[40];
        const auto end = fmt::format_to_n(buffer, sizeof(buffer) - 1, "{:.15g}", x).out;
        double cleaned = x;
        const auto parsed = std::from_chars(buffer, end, cleaned);
        if (parsed.ec == std::errc()) x = cleaned;
    }
    // The default rounding mode rounds to nearest with ties to even.
    return std::nearbyint(x);
}

}  // namespace

double NumberUtils::RoundHalfEven(double x, int decimals) {
    if (!std::isfinite(x)) return x;
    const double scale = kPowersOf10[static_cast<size_t>(std::clamp(decimals, 0, 15))];
    const double scaled = x * scale;
    // From 2^52 up every double is whole, so x has no digits below the wanted decimals; scaling
    // back would only add an error.
    if (!(std::fabs(scaled) < 0x1.0p52)) return x;
    return RoundWholeHalfEven(scaled) / scale;
}

std::string NumberUtils::Format(double value) {
    if (value < 0.0 || std::isnan(value)) return "0";
    if (std::isinf(value)) return std::string(overflowText);

    const double exponent = std::log(value) / std::log(1000.0);
    // Truncation toward zero: values from 0.001 up to 1 still get k = 0; 0 gives minus infinity.
    if (!(exponent > -1.0)) return "0";
    int k = static_cast<int>(exponent);
    const PowersOf1000& powers = Powers();
    // A logarithm that lands just below a whole number for an exact power would write the power as
    // "1000" with the lower suffix; the power itself decides then.
    if (k + 1 < PowersOf1000::kCount && value >= powers.values[static_cast<size_t>(k + 1)]) ++k;

    // Hundredths of the mantissa, rounded half to even; written as "0.##" with '.' always.
    const double hundredths = RoundWholeHalfEven(value / powers.values[static_cast<size_t>(k)] * 100.0);
    const auto scaled = static_cast<int64_t>(hundredths);
    const int64_t fraction = scaled % 100;

    std::string text = fmt::format_int(scaled / 100).str();
    if (fraction != 0) {
        text.push_back('.');
        text.push_back(static_cast<char>('0' + fraction / 10));
        if (fraction % 10 != 0) text.push_back(static_cast<char>('0' + fraction % 10));
    }
    const size_t suffixStart = text.size();
    if (k < static_cast<int>(units.size())) {
        text.append(units[static_cast<size_t>(k)]);
    } else {
        const int n = k - static_cast<int>(units.size());
        if (n / 26 >= 26) return std::string(overflowText);
        text.push_back(static_cast<char>(charA + n / 26));
        text.push_back(static_cast<char>(charA + n % 26));
    }
    unit.assign(text, suffixStart);
    return text;
}

}  // namespace archipel
