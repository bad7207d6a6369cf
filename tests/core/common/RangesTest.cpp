/*
 * Checks that float and int ranges include both of their ends, whichever form the range takes.
 * Each table row carries a value and the expected answer, and one parameterized body puts that
 * value to the different forms, so the forms must agree with each other as well as with the table.
 */
#include <gtest/gtest.h>

#include <utility>

#include "core/common/FloatExtensions.h"
#include "core/common/MinMax.h"
#include "core/common/RangedInt.h"

namespace archipel {
namespace ranges_test {

struct FloatRangeCase {
    float value;
    float minimum;
    float maximum;
    bool expected;
};

class FloatExtensionsIsInRange : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(FloatExtensionsIsInRange, IncludesBothEndsInBothForms) {
    const FloatRangeCase& c = GetParam();
    EXPECT_EQ(FloatExtensions::IsInRange(c.value, c.minimum, c.maximum), c.expected);
    EXPECT_EQ(FloatExtensions::IsInRange(c.value, std::pair{c.minimum, c.maximum}), c.expected);
    EXPECT_EQ((MinMax<float>{c.minimum, c.maximum}.IsInRange(c.value)), c.expected);
}

// The rows sit on each end, just outside each end and inside. With 0.5 to 1.5, 0.49 and 1.51 are
// out while 0.5 and 1.5 are in; the last row repeats the upper end with negative numbers, where -1
// is the maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatExtensionsIsInRange,
    ::testing::Values(FloatRangeCase{0.5f, 0.5f, 1.5f, true}, FloatRangeCase{1.5f, 0.5f, 1.5f, true},
                      FloatRangeCase{1.f, 0.5f, 1.5f, true}, FloatRangeCase{0.49f, 0.5f, 1.5f, false},
                      FloatRangeCase{1.51f, 0.5f, 1.5f, false}, FloatRangeCase{-1.f, -2.f, -1.f, true}));

struct IntRangeCase {
    int value;
    bool expected;
};

class IntRangeTypes : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(IntRangeTypes, MinMaxIntAndRangedIntIncludeBothEnds) {
    const IntRangeCase& c = GetParam();
    const MinMaxInt minMax{2, 7};
    const RangedInt ranged{2, 7};
    EXPECT_EQ(minMax.IsInRange(c.value), c.expected) << c.value;
    EXPECT_EQ(ranged.IsInRange(c.value), c.expected) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Table, IntRangeTypes,
                         ::testing::Values(IntRangeCase{1, false}, IntRangeCase{2, true},
                                           IntRangeCase{5, true}, IntRangeCase{7, true},
                                           IntRangeCase{8, false}));

}  // namespace
}  // namespace archipel
