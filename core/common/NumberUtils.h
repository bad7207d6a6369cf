#pragma once

#include <array>
#include <string>
#include <string_view>

namespace archipel {

// Amounts as the player sees them: a mantissa with at most two decimals and a suffix per factor of
// 1000, plus the one decimal rounding rule that money, amounts and displayed figures share.
struct NumberUtils {
    // Suffixes by exponent (powers of 1000). The doubled letters skip O, P, Q, R and V.
    static constexpr std::array<std::string_view, 35> units = {
        "",   "K",  "M",   "B",   "T",   "AA",  "BB",  "CC",  "DD",  "EE",  "FF", "GG",
        "HH", "II", "JJ",  "KK",  "LL",  "MM",  "NN",  "SS",  "TT",  "UU",  "WW", "XX",
        "YY", "ZZ", "AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH", "III"};
    // Above the table the suffix is two lower-case letters counted from 'a'.
    static constexpr int charA = 97;
    // Shown when no suffix can be written (an infinite amount).
    static constexpr std::string_view overflowText = "999999QQ";

    // The suffix of the last formatted amount (scratch; main thread only).
    static std::string unit;

    static std::string Format(double value);
    static std::string ToPrice(double value) { return Format(value); }

    // `x` rounded to `decimals` (0 to 15) decimals, a midpoint going to the even neighbour. The
    // scaled value is first cleaned to 15 significant digits, so the decimal text the player would
    // read decides: 2.675 rounds to 2.68 although its binary value lies just below the midpoint.
    static double RoundHalfEven(double x, int decimals = 0);
};

}  // namespace archipel
