/*
 * Pins the arithmetic of stats and their modifiers. A stat holds a base value and a list of
 * fractions; reading it multiplies the base by one plus each fraction in turn, rounds to two
 * decimals and caches the result until something changes. The exact comparisons rely on that
 * rounding. The separate multiplier type keeps its raw number and clamps only when it is read.
 */
#include "core/common/Stat.h"

#include <gtest/gtest.h>

#include <string>

#include "core/common/Mod.h"
#include "core/common/StatMod.h"
#include "core/common/Stats.h"

namespace archipel {
namespace stat_test {

TEST(Stat, ANewStatReadsItsBaseValue) {
    // Value() can be called on a const stat and still clears the dirty flag, so the first read is
    // what computes and caches the number.
    const Stat stat(1.0);
    EXPECT_TRUE(stat.IsDirty());
    EXPECT_EQ(stat.Value(), 1.0);
    EXPECT_FALSE(stat.IsDirty());
}

TEST(Stat, ModifiersMultiplyInOrderAndTheResultIsExact) {
    Stat stat(100.0);
    stat.Add(StatMod{0.1}, true);
    stat.Add(StatMod{0.1}, false);
    // 100 * 1.1 * 1.1 can carry a binary tail in doubles; rounding to two decimals removes it,
    // which is why an exact compare holds.
    EXPECT_EQ(stat.Value(), 121.0);
    EXPECT_FALSE(stat.IsDirty());
    EXPECT_EQ(stat.StatModifiers().size(), 2u);
}

TEST(Stat, AddWithACountAppendsTheModifierThatOften) {
    Stat stat(100.0);
    // 100 * 1.5 * 1.5 * 1.5 = 337.5. A count of 0 adds nothing, so neither size nor value moves.
    stat.Add(StatMod{0.5}, 3);
    EXPECT_EQ(stat.StatModifiers().size(), 3u);
    EXPECT_EQ(stat.Value(), 337.5);
    stat.Add(StatMod{0.5}, 0);
    EXPECT_EQ(stat.StatModifiers().size(), 3u);
    EXPECT_EQ(stat.Value(), 337.5);
}

TEST(Stat, SetBaseValueKeepsTheModifiers) {
    Stat stat(10.0);
    stat.Add(StatMod{-0.5});
    EXPECT_EQ(stat.Value(), 5.0);
    // The value 5.0 was already read and cached, so this change has to invalidate it: 3.0 * 0.5 =
    // 1.5.
    stat.SetBaseValue(3.0);
    EXPECT_EQ(stat.BaseValue(), 3.0);
    EXPECT_EQ(stat.Value(), 1.5);
}

struct RoundedStatCase {
    double baseValue;
    double mod;
    double expected;
};

class StatRounding : public ::testing::TestWithParam<RoundedStatCase> {};

TEST_P(StatRounding, ValueIsRoundedToTwoDecimalsHalfToEven) {
    const RoundedStatCase& c = GetParam();
    Stat stat(c.baseValue);
    if (c.mod != 0.0) stat.Add(StatMod{c.mod});
    EXPECT_EQ(stat.Value(), c.expected);
}

// 0.125 is an exact tie and goes to the even 0.12, while 0.375 goes to 0.38. 2.675 is stored
// slightly below the tie yet must give 2.68, so plain rounding of the binary value would fail
// here.
INSTANTIATE_TEST_SUITE_P(
    Table, StatRounding,
    ::testing::Values(RoundedStatCase{0.125, 0.0, 0.12}, RoundedStatCase{0.375, 0.0, 0.38},
                      RoundedStatCase{2.675, 0.0, 2.68}, RoundedStatCase{1.255, 0.0, 1.26},
                      RoundedStatCase{1.0, 0.015, 1.02}, RoundedStatCase{1.0, 1.0 / 3.0, 1.33},
                      RoundedStatCase{0.25, -0.5, 0.12}, RoundedStatCase{10.0, 0.0125, 10.12}));

TEST(Stats, MiniGameRewardsMultiplierIsNeutral) {
    EXPECT_EQ(Stats::MiniGameRewardsMlt.Value(), 1.0);
}

struct StatModTextCase {
    double value;
    const char* expected;
};

class StatModText : public ::testing::TestWithParam<StatModTextCase> {};

TEST_P(StatModText, WritesThePercentage) {
    EXPECT_EQ(StatMod{GetParam().value}.ToString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StatModText,
                         ::testing::Values(StatModTextCase{0.25, "25%"}, StatModTextCase{0.1, "10%"},
                                           StatModTextCase{1.5, "150%"}, StatModTextCase{-0.2, "-20%"},
                                           StatModTextCase{0.333, "33.3%"}, StatModTextCase{0.0, "0%"},
                                           StatModTextCase{0.0125, "1.25%"}));

TEST(StatMod, ApplyScalesByOnePlusTheFraction) {
    EXPECT_EQ(StatMod{0.25}.Apply(8.0), 10.0);
    EXPECT_EQ(StatMod{-1.0}.Apply(8.0), 0.0);
    EXPECT_EQ(StatMod{}.Apply(8.0), 8.0);
}

TEST(Mod, MultiplierReadsClampedToOneAndOneHundredThousand) {
    Mod mod;
    EXPECT_EQ(mod.Multiplier(), 1.f);
    mod.Set(0.5);
    EXPECT_EQ(mod.Multiplier(), 1.f);
    mod.Set(250000.0);
    EXPECT_EQ(mod.Multiplier(), 100000.f);
    mod.Set(2.5f);
    EXPECT_EQ(mod.Multiplier(), 2.5f);
}

TEST(Mod, AddAndAddOtherMultiplierWorkOnTheUnclampedValue) {
    Mod mod;
    mod.Set(0.5);
    mod.Add(1.f);  // 0.5 + 1 = 1.5, not the clamped 1 + 1
    EXPECT_EQ(mod.Multiplier(), 1.5f);
    mod.AddOtherMultiplier(4.f);
    EXPECT_EQ(mod.Multiplier(), 6.f);
    mod.Set(0.25);
    // Multiplying the clamped reading instead would give 1 * 2 = 2.
    mod.AddOtherMultiplier(2.f);  // 0.5 still reads 1
    EXPECT_EQ(mod.Multiplier(), 1.f);
}

}  // namespace
}  // namespace archipel
