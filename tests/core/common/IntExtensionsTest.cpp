/*
 * Checks the duration texts and the inclusive range test of IntExtensions against tables of inputs
 * and expected results. Each table feeds a parameterised fixture, whose test body runs once per
 * row. The number type held by a case struct selects the overload under test: int seconds give
 * padded text such as 05s, double seconds give unpadded text with milliseconds such as 5.250s. A
 * separate test makes a long text first and shorter ones after it, to show that calls do not
 * affect one another.
 */
#include "core/common/IntExtensions.h"

#include <gtest/gtest.h>

#include <limits>

namespace archipel {
namespace int_extensions_test {

// Serves both the lettered and the letterless tables. The seconds must stay an int, because a
// double here would select the other overload of Time.
struct TimeCase {
    int seconds;
    bool includeMinutes;
    const char* expected;
};

class IntExtensionsTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(IntExtensionsTime, WritesOnlyThePartsAboveZero) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(IntExtensions::Time(c.seconds, c.includeMinutes), c.expected) << c.seconds << " s";
}

// A part that is zero is left out, except the seconds and, with includeMinutes, the minutes. 90061
// is 86400 + 3600 + 60 + 1, so all four parts read 01, while 86460 has no hours and gives
// 01d:01m:00s. Days have no upper limit on their digits: the largest int, 2147483647, is 24855
// days plus 11647 seconds, which is 3 h, 14 min and 7 s. Negative input reads as zero.
INSTANTIATE_TEST_SUITE_P(
    Table, IntExtensionsTime,
    ::testing::Values(TimeCase{5, false, "05s"}, TimeCase{65, false, "01m:05s"},
                      TimeCase{3600, false, "01h:00s"}, TimeCase{3600, true, "01h:00m:00s"},
                      TimeCase{86405, false, "01d:05s"}, TimeCase{90061, false, "01d:01h:01m:01s"},
                      TimeCase{100 * 86400, false, "100d:00s"}, TimeCase{0, false, "00s"},
                      TimeCase{0, true, "00m:00s"}, TimeCase{59, true, "00m:59s"},
                      TimeCase{86399, false, "23h:59m:59s"}, TimeCase{86400 + 60, false, "01d:01m:00s"},
                      TimeCase{-1, false, "00s"}, TimeCase{-90061, true, "00m:00s"},
                      TimeCase{std::numeric_limits<int>::max(), false, "24855d:03h:14m:07s"},
                      TimeCase{std::numeric_limits<int>::min(), false, "00s"}));

// A class of its own keeps this table away from the test of Time, since every table of a fixture
// runs through all of that fixture's TEST_P bodies.
class IntExtensionsTimeNoSigns : public ::testing::TestWithParam<TimeCase> {};

TEST_P(IntExtensionsTimeNoSigns, WritesTheSamePartsWithoutLetters) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(IntExtensions::TimeNoSigns(c.seconds, c.includeMinutes), c.expected) << c.seconds << " s";
}

// Skipped parts leave no trace here: 3600 without minutes gives 01:00, which is hours and seconds,
// and 86405 with minutes gives days, minutes and seconds.
INSTANTIATE_TEST_SUITE_P(Table, IntExtensionsTimeNoSigns,
                         ::testing::Values(TimeCase{65, false, "01:05"}, TimeCase{3600, false, "01:00"},
                                           TimeCase{5, false, "05"}, TimeCase{5, true, "00:05"},
                                           TimeCase{90061, false, "01:01:01:01"},
                                           TimeCase{86405, true, "01:00:05"}, TimeCase{-7, false, "00"},
                                           TimeCase{-7, true, "00:00"}));

// The double seconds select the overload that writes milliseconds.
struct FractionalTimeCase {
    double seconds;
    bool includeMinutes;
    const char* expected;
};

class IntExtensionsFractionalTime : public ::testing::TestWithParam<FractionalTimeCase> {};

TEST_P(IntExtensionsFractionalTime, AddsTheMillisecondsWhenThereAreAny) {
    const FractionalTimeCase& c = GetParam();
    EXPECT_EQ(IntExtensions::Time(c.seconds, c.includeMinutes), c.expected) << c.seconds << " s";
}

// 65.5 becomes 65500 ms, which splits into 1 min, 5 s and 500 ms. 59.9996 becomes 59999.6 ms,
// rounds to 60000 and so reads as a full minute. Negative values and NaN count as zero.
INSTANTIATE_TEST_SUITE_P(
    Table, IntExtensionsFractionalTime,
    ::testing::Values(FractionalTimeCase{5.0, false, "5s"}, FractionalTimeCase{5.25, false, "5.250s"},
                      // the millisecond count is written unpadded
                      FractionalTimeCase{5.05, false, "5.50s"}, FractionalTimeCase{5.007, false, "5.7s"},
                      FractionalTimeCase{65.5, false, "01m:5.500s"}, FractionalTimeCase{0.0, false, "0s"},
                      FractionalTimeCase{0.0, true, "00m:0s"}, FractionalTimeCase{3600.0, true, "01h:00m:0s"},
                      FractionalTimeCase{90061.125, false, "01d:01h:01m:1.125s"},
                      // rounded to whole milliseconds first, which can carry into the next second
                      FractionalTimeCase{5.0004, false, "5s"}, FractionalTimeCase{5.0006, false, "5.1s"},
                      FractionalTimeCase{59.9996, false, "01m:0s"}, FractionalTimeCase{-3.5, false, "0s"},
                      FractionalTimeCase{std::numeric_limits<double>::quiet_NaN(), false, "0s"}));

TEST(IntExtensionsSharedBuffer, ALongTextLeavesNothingBehindForTheNextCall) {
    // The 15-character text has to come first, because leftover characters could only show up in a
    // shorter text written after it.
    const std::string longText = IntExtensions::Time(90061, true);
    EXPECT_EQ(IntExtensions::Time(5, false), "05s");
    EXPECT_EQ(IntExtensions::TimeNoSigns(5, false), "05");
    EXPECT_EQ(IntExtensions::Time(5.25, false), "5.250s");
    EXPECT_EQ(longText, "01d:01h:01m:01s");
}

struct RangeCase {
    int value;
    int minimum;
    int maximum;
    bool expected;
};

class IntExtensionsIsInRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(IntExtensionsIsInRange, IncludesBothEnds) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(IntExtensions::IsInRange(c.value, c.minimum, c.maximum), c.expected);
}

// Equal bounds still hold one value. Bounds in the wrong order are not swapped, so 3 is outside 5
// to 1.
INSTANTIATE_TEST_SUITE_P(Table, IntExtensionsIsInRange,
                         ::testing::Values(RangeCase{1, 1, 5, true}, RangeCase{5, 1, 5, true},
                                           RangeCase{3, 1, 5, true}, RangeCase{0, 1, 5, false},
                                           RangeCase{6, 1, 5, false}, RangeCase{3, 3, 3, true},
                                           RangeCase{3, 5, 1, false}));

}  // namespace
}  // namespace archipel
