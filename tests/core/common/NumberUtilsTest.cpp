/*
 * Checks how NumberUtils shortens numbers to a mantissa with a suffix for each power of 1000, and
 * the half-to-even rounding to a number of decimals. Tables fix single results at ties, suffix
 * borders and special values. Loops then walk through the powers of 1000 that a double can hold.
 * The rounding is also compared with a slow reference that goes through decimal text, over a dense
 * range of values. Format leaves its latest suffix in NumberUtils::unit, so that must be read
 * before the next call.
 */
#include "core/common/NumberUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include <fmt/format.h>

namespace archipel {
namespace number_utils_test {

struct FormatCase {
    double value;
    const char* expected;
};

class NumberUtilsFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberUtilsFormat, WritesMantissaAndSuffix) {
    const FormatCase& c = GetParam();
    // Seventeen significant digits identify a double exactly, so a failure shows the very value
    // that was used.
    EXPECT_EQ(NumberUtils::Format(c.value), c.expected) << fmt::format("value {:.17g}", c.value);
    EXPECT_EQ(NumberUtils::ToPrice(c.value), c.expected);
}

// The suffix is chosen before the mantissa is rounded: 999999 is 999.999 thousand, which rounds to
// 1000K and not to 1M. In 7.125e15 the mantissa is a tie and goes to the even 7.12. Letter pairs
// start at 1e105 with aa, and 26 steps later, at 1e183, the first letter moves on to b. Infinity
// has a fixed text.
INSTANTIATE_TEST_SUITE_P(EdgeCases, NumberUtilsFormat,
                         ::testing::Values(FormatCase{0.0, "0"}, FormatCase{-5.0, "0"},
                                           FormatCase{0.004, "0"}, FormatCase{0.5, "0.5"},
                                           FormatCase{999.0, "999"}, FormatCase{1000.0, "1K"},
                                           FormatCase{1500.0, "1.5K"}, FormatCase{1234567.0, "1.23M"},
                                           FormatCase{999999.0, "1000K"}, FormatCase{2.675, "2.68"},
                                           FormatCase{7.125e15, "7.12AA"}, FormatCase{1e33, "1GG"},
                                           FormatCase{1e105, "1aa"}, FormatCase{1e108, "1ab"},
                                           FormatCase{1.5e183, "1.5ba"},
                                           FormatCase{std::numeric_limits<double>::infinity(), "999999QQ"}));

INSTANTIATE_TEST_SUITE_P(
    MoreValues, NumberUtilsFormat,
    ::testing::Values(
        // the exponent comes before rounding, so just below a power the lower suffix stays
        FormatCase{999500.0, "999.5K"}, FormatCase{999.995, "1000"}, FormatCase{999.994, "999.99"},
        // one decimal without a trailing zero; a zero hundredth is dropped, a zero tenth is kept
        FormatCase{1.1, "1.1"}, FormatCase{1.05, "1.05"}, FormatCase{12.5, "12.5"}, FormatCase{1.999, "2"},
        // ties go to the even hundredth
        FormatCase{0.125, "0.12"}, FormatCase{0.375, "0.38"}, FormatCase{1.005, "1"},
        // x100 lands just below the midpoint in binary; the decimal reading decides
        FormatCase{0.575, "0.58"}, FormatCase{1.015, "1.02"}, FormatCase{2.135, "2.14"},
        FormatCase{4015.0, "4.02K"}, FormatCase{1.255e6, "1.26M"},
        // values from 0.001 to 1 keep k = 0, smaller ones give "0"
        FormatCase{0.001, "0"}, FormatCase{0.005, "0"}, FormatCase{0.015, "0.02"}, FormatCase{0.0001, "0"},
        FormatCase{-0.0, "0"}, FormatCase{std::numeric_limits<double>::denorm_min(), "0"},
        FormatCase{-std::numeric_limits<double>::infinity(), "0"},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), "0"},
        // the skipped letters of the doubled suffixes and the end of the table
        FormatCase{1e54, "1NN"}, FormatCase{1e57, "1SS"}, FormatCase{1e63, "1UU"}, FormatCase{1e66, "1WW"},
        FormatCase{2.5e102, "2.5III"},
        // letter pairs
        FormatCase{1e180, "1az"}, FormatCase{1e306, "1cp"},
        FormatCase{std::numeric_limits<double>::max(), "179.77cp"}));

TEST(NumberUtilsFormatPowers, EveryPowerOf1000ReadsOneWithItsOwnSuffix) {
    // The loop ends at 102 because 1e306 is the last power of 1000 below the largest double, about
    // 1.8e308.
    for (int k = 0; k <= 102; ++k) {
        // Parsing the text gives the double nearest to the power, without the error that repeated
        // multiplication could build up.
        const double power = std::strtod(fmt::format("1e{}", 3 * k).c_str(), nullptr);
        std::string suffix;
        // The table covers k from 0 to 34, and letter pairs take over from there.
        if (k < 35) {
            suffix = std::string(NumberUtils::units[static_cast<size_t>(k)]);
        } else {
            // The offset from 35 is read as two base-26 digits: k = 61 gives 26, so ba, and k =
            // 102 gives 67 = 2 * 26 + 15, so cp.
            suffix = {static_cast<char>('a' + (k - 35) / 26), static_cast<char>('a' + (k - 35) % 26)};
        }
        EXPECT_EQ(NumberUtils::Format(power), "1" + suffix) << "k = " << k;
        EXPECT_EQ(NumberUtils::unit, suffix) << "k = " << k;
    }
}

TEST(NumberUtilsFormatPowers, JustBelowAPowerKeepsTheLowerSuffix) {
    for (int k = 1; k <= 102; ++k) {
        const double power = std::strtod(fmt::format("1e{}", 3 * k).c_str(), nullptr);
        // One percent below the power, the mantissa is 990 with the suffix before it. Had the
        // upper suffix been used, the text would begin with 0.9.
        const double below = power * 0.99;
        const std::string text = NumberUtils::Format(below);
        EXPECT_EQ(text.substr(0, 3), "990") << "k = " << k << " gave " << text;
    }
}

// A position in the table is the power of 1000 it stands for, so NN at 18 belongs to 1e54 and SS
// follows directly at 19. Adding or removing a letter would shift the meaning of every later
// suffix.
TEST(NumberUtilsUnits, SkipsOPQRAndV) {
    EXPECT_EQ(NumberUtils::units[17], "MM");
    EXPECT_EQ(NumberUtils::units[18], "NN");
    EXPECT_EQ(NumberUtils::units[19], "SS");
    EXPECT_EQ(NumberUtils::units[20], "TT");
    EXPECT_EQ(NumberUtils::units[21], "UU");
    EXPECT_EQ(NumberUtils::units[22], "WW");
    EXPECT_EQ(NumberUtils::units[25], "ZZ");
    EXPECT_EQ(NumberUtils::units[26], "AAA");
    EXPECT_EQ(NumberUtils::units[34], "III");
}

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

class NumberUtilsRoundHalfEven : public ::testing::TestWithParam<RoundCase> {};

TEST_P(NumberUtilsRoundHalfEven, RoundsTheDecimalReadingHalfToEven) {
    const RoundCase& c = GetParam();
    const double rounded = NumberUtils::RoundHalfEven(c.value, c.decimals);
    // Exact: the result must be the double nearest to the decimal answer.
    EXPECT_EQ(rounded, c.expected) << fmt::format("{:.17g} to {} decimals gave {:.17g}", c.value, c.decimals,
                                                  rounded);
}

// A value is judged by its decimal reading and not by its binary error: 1.005 * 100 comes out just
// below 100.5, counts as a tie and goes to the even 100, so 1.0. For 2.675 the tie is 267.5 and
// goes to 268. The large rows are written by hand because fifteen digits cannot hold them: 1e15 +
// 1.5 would print as 1e+15 and lose the part that decides.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberUtilsRoundHalfEven,
    ::testing::Values(
        RoundCase{2.675, 2, 2.68}, RoundCase{0.125, 2, 0.12}, RoundCase{0.375, 2, 0.38},
        RoundCase{1.005, 2, 1.0}, RoundCase{0.285, 2, 0.28}, RoundCase{1234.5678, 2, 1234.57},
        RoundCase{0.575, 2, 0.58}, RoundCase{1.015, 2, 1.02}, RoundCase{4.895, 2, 4.9},
        RoundCase{0.35 * 10, 0, 4.0}, RoundCase{121.00000000000003, 2, 121.0}, RoundCase{0.1 + 0.2, 1, 0.3},
        // whole numbers
        RoundCase{0.5, 0, 0.0}, RoundCase{1.5, 0, 2.0}, RoundCase{2.5, 0, 2.0}, RoundCase{3.5, 0, 4.0},
        RoundCase{2.4999999999999996, 0, 2.0}, RoundCase{3.4999999999999996, 0, 4.0}, RoundCase{2.4, 0, 2.0},
        RoundCase{2.6, 0, 3.0}, RoundCase{-2.5, 0, -2.0}, RoundCase{-3.5, 0, -4.0}, RoundCase{-2.6, 0, -3.0},
        RoundCase{0.0, 0, 0.0},
        // large amounts keep every integer digit
        RoundCase{123456789012345678.0, 0, 123456789012345678.0},
        RoundCase{9007199254740991.0, 0, 9007199254740991.0}, RoundCase{1e15 + 0.5, 0, 1e15},
        RoundCase{1e15 + 1.5, 0, 1e15 + 2.0}, RoundCase{123456789012344.5, 0, 123456789012344.0},
        RoundCase{123456789012345.5, 0, 123456789012346.0}, RoundCase{1e300, 2, 1e300}));

// The rule written out the slow way: scale, print with 15 significant digits, read back, round
// half to even.
double ReferenceRoundHalfEven(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    char text[64];
    // Fifteen digits drop the binary noise: 0.575 * 100 is slightly below 57.5 but prints as 57.5.
    // The longest text of this format is far shorter than the buffer.
    std::snprintf(text, sizeof(text), "%.15g", x * scale);
    // nearbyint follows the current rounding mode, so this relies on the default, to nearest with
    // ties to even.
    return std::nearbyint(std::strtod(text, nullptr)) / scale;
}

TEST(NumberUtilsRoundHalfEvenSpecial, AgreesWithTheTextRoundTripEverywhere) {
    // every value with three decimals up to 200, where midpoints of hundredths are dense
    for (int i = 0; i <= 200000; ++i) {
        // Dividing a whole counter gives the double nearest to each decimal, where adding 0.001
        // each time would drift. Each i that ends in 5 is a tie, such as 2675 for 2.675.
        const double x = i / 1000.0;
        ASSERT_EQ(NumberUtils::RoundHalfEven(x, 2), ReferenceRoundHalfEven(x, 2))
            << fmt::format("{:.17g}", x);
        // Ties to even are symmetric around zero, so the negative value must match as well.
        ASSERT_EQ(NumberUtils::RoundHalfEven(-x, 2), ReferenceRoundHalfEven(-x, 2))
            << fmt::format("{:.17g}", -x);
    }
    // products as stats and prices produce them
    for (int i = 1; i <= 20000; ++i) {
        // Two inexact factors leave an error in the last bits, as with 1.1 * 0.35, whose decimal
        // reading 0.385 is a tie at two decimals.
        const double x = i * 1.1 * 0.35;
        for (const int decimals : {0, 1, 2, 5}) {
            ASSERT_EQ(NumberUtils::RoundHalfEven(x, decimals), ReferenceRoundHalfEven(x, decimals))
                << fmt::format("{:.17g} to {}", x, decimals);
        }
    }
}

TEST(NumberUtilsRoundHalfEvenSpecial, NonFiniteValuesPassThrough) {
    EXPECT_EQ(NumberUtils::RoundHalfEven(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(NumberUtils::RoundHalfEven(std::numeric_limits<double>::quiet_NaN(), 2)));
}

}  // namespace
}  // namespace archipel
