/*
 * Checks the random helpers of MRnd, a few of Rnd, and the plain arithmetic in MRnd. The draw
 * tests run under a fixed run seed, so their outcome repeats. Some of them build a replica
 * generator with the same seed as the helper and step both together, which predicts each result
 * and also shows how many draws a call uses. Others collect many results and check which values
 * occur, or how often. The arithmetic helpers are compared with fixed values.
 */
#include "core/common/MRnd.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ranges>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/Rnd.h"
#include "engine/Random.h"
#include "tests/core/common/SeededRun.h"

namespace archipel {
namespace m_rnd_test {

using engine::Random;
using engine::Seeds;

// Equality is defaulted so that the result of PickOrEmpty can be compared with a default Entry.
struct Entry {
    std::string name;
    float weight = 0.f;
    bool operator==(const Entry&) const = default;
};

float WeightOf(const Entry& entry) {
    return entry.weight;
}

class MRndDraws : public common_test::SeededRun {
protected:
    // The generator MRnd uses, replayed from the start of its stream.
    static Random ReplicaOf(const char* name) {
        // Setting the run seed again, even to the same value, makes the helpers start their
        // streams over. Helper and replica then both stand at their first draw, whatever was drawn
        // before. From here on each helper call needs a matching replica call, or the two fall out
        // of step.
        Seeds::SetRunSeed(kRunSeed);
        return Random(Seeds::For(name));
    }
};

TEST_F(MRndDraws, RandomRangeOfOneValueAlwaysReturnsIt) {
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(MRnd::RandomRange(3, 3), 3);
}

TEST_F(MRndDraws, IntRandomRangeIncludesBothEnds) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = MRnd::RandomRange(-1, 3);
        ASSERT_GE(value, -1);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    // Comparing the whole set shows both that -1 and 3 can occur and that no value between them is
    // missing.
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2, 3}));
}

TEST_F(MRndDraws, DoubleRandomRangeIsHalfOpenAndFollowsTheFormula) {
    for (int i = 0; i < 5000; ++i) {
        const double value = MRnd::RandomRange(2.0, 3.0);
        ASSERT_GE(value, 2.0);
        ASSERT_LT(value, 3.0);
    }
    EXPECT_EQ(MRnd::RandomRange(4.5, 4.5), 4.5);

    // The loop above has already used up draws of MRnd, and creating the replica here rewinds it.
    Random replica = ReplicaOf("MRnd");
    for (int i = 0; i < 100; ++i) {
        const double u = replica.Uniform01();
        // Bounds in falling order are not swapped: with u = 0.25 the result is 10 - 20 * 0.25 = 5.
        // The comparison is exact, so the expression here must do the same operations as the
        // helper.
        ASSERT_EQ(MRnd::RandomRange(10.0, -10.0), 10.0 + (-10.0 - 10.0) * u);
    }
}

// The percent is a double so that one table can serve both overloads. asFloat picks the overload,
// and the -0.5 row needs the float form because a cast to int would turn it into 0.
struct RollCase {
    double percent;
    bool asFloat;
    bool alwaysExpected;  // expected result for every draw
};

class MRndRollBounds : public common_test::SeededRun, public ::testing::WithParamInterface<RollCase> {};

// Draws run from 0 to 99 and must lie below the chance. So 100 or more beats even a draw of 99,
// and 0 or less does not even beat a draw of 0.
TEST_P(MRndRollBounds, ClampedChancesAlwaysOrNeverSucceed) {
    const RollCase& c = GetParam();
    for (int i = 0; i < 2000; ++i) {
        const bool result =
            c.asFloat ? MRnd::Roll(static_cast<float>(c.percent)) : MRnd::Roll(static_cast<int>(c.percent));
        ASSERT_EQ(result, c.alwaysExpected) << "percent " << c.percent << (c.asFloat ? " (float)" : " (int)");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MRndRollBounds,
                         ::testing::Values(RollCase{100, false, true}, RollCase{0, false, false},
                                           RollCase{150, false, true}, RollCase{-20, false, false},
                                           RollCase{100, true, true}, RollCase{0, true, false},
                                           RollCase{1000, true, true}, RollCase{-0.5, true, false}));

TEST_F(MRndDraws, RollComparesOneDrawFrom0To99) {
    Random replica = ReplicaOf("MRnd");
    const std::array<int, 5> intChances = {1, 37, 50, 99, 73};
    // With whole draws a fraction acts as if rounded up: 99.9 lies above every draw up to 99 and
    // so always succeeds.
    const std::array<float, 5> floatChances = {0.5f, 37.5f, 50.f, 99.9f, 1.f};
    for (int i = 0; i < 1000; ++i) {
        const int intChance = intChances[static_cast<size_t>(i) % intChances.size()];
        // Each pass takes two draws, one for the int form and one for the float form, in the same
        // order as the Roll calls.
        const int draw1 = replica.Range(0, 99);
        ASSERT_EQ(MRnd::Roll(intChance), draw1 < intChance) << "draw " << draw1 << " chance " << intChance;

        // the float form: 0.5 succeeds only on a draw of 0, 37.5 on draws up to 37
        const float floatChance = floatChances[static_cast<size_t>(i) % floatChances.size()];
        const int draw2 = replica.Range(0, 99);
        ASSERT_EQ(MRnd::Roll(floatChance), floatChance > static_cast<float>(draw2))
            << "draw " << draw2 << " chance " << floatChance;
    }
}

TEST_F(MRndDraws, RandomElementOfAnEmptyListIsNothing) {
    const std::vector<std::string> empty;
    EXPECT_EQ(MRnd::RandomElement(empty), nullptr);
    std::vector<int> mutableEmpty;
    EXPECT_EQ(MRnd::RandomElement(mutableEmpty), nullptr);
}

TEST_F(MRndDraws, RandomElementReachesEveryElementOfTheList) {
    std::vector<int> list = {10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        int* element = MRnd::RandomElement(list);
        ASSERT_NE(element, nullptr);
        // The pointer must lead into the list itself and not to a copy, which is why its address
        // is checked against the storage.
        ASSERT_GE(element, list.data());
        ASSERT_LT(element, list.data() + list.size());
        seen.insert(*element);
    }
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));

    // For an array the helper yields the element itself and not a pointer, so there is no null
    // result to test.
    const std::array<char, 2> array = {'x', 'y'};
    std::set<char> seenInArray;
    for (int i = 0; i < 100; ++i) seenInArray.insert(MRnd::RandomElement(array));
    EXPECT_EQ(seenInArray, (std::set<char>{'x', 'y'}));
}

TEST_F(MRndDraws, PickOfAnEmptySequenceIsNothingAndDrawsNothing) {
    Random replica = ReplicaOf("MRnd");
    const std::vector<Entry> empty;
    EXPECT_FALSE(MRnd::Pick(empty, WeightOf).has_value());
    EXPECT_EQ(MRnd::PickOrEmpty(empty, WeightOf), Entry{});
    // Both calls on the empty sequence must leave the stream untouched, so this is still the first
    // draw. The wide range makes a chance match very unlikely.
    EXPECT_EQ(MRnd::RandomRange(0, 1 << 30), replica.Range(0, 1 << 30));
}

TEST_F(MRndDraws, RndPickOfAnEmptySequenceIsNothingAfterADraw) {
    Random replica = ReplicaOf("Rnd");
    const std::vector<Entry> empty;
    EXPECT_FALSE(Rnd::Pick(empty, WeightOf).has_value());
    // Rnd differs from MRnd here: it uses one draw even when there is nothing to pick. The replica
    // throws one away to keep level, and the next raw values then agree.
    replica.Uniform01();
    EXPECT_EQ(Rnd::rng().Next64(), replica.Next64());
}

TEST_F(MRndDraws, PickTakesTheFirstElementWhoseRunningSumReachesTheDraw) {
    Random replica = ReplicaOf("MRnd");
    const std::vector<Entry> entries = {{"a", 1.f}, {"zero", 0.f}, {"b", 2.f}, {"c", 1.f}};
    // Sums of the weights up to each entry, with a total of 4. For r = 0.5 the draw is 2, and the
    // first sum to reach it is 3, so b is picked. For r = 0.25 the draw is exactly 1, which a
    // reaches before zero does.
    const std::array<float, 4> running = {1.f, 1.f, 3.f, 4.f};
    for (int i = 0; i < 1000; ++i) {
        const double r = replica.Uniform01();
        // The search below cannot run past the end, since r is less than 1 and the last sum is the
        // full total.
        size_t expected = 0;
        while (!(r * 4.0 <= running[expected])) ++expected;
        const std::optional<Entry> picked = MRnd::Pick(entries, WeightOf);
        ASSERT_TRUE(picked.has_value());
        ASSERT_EQ(picked->name, entries[expected].name) << "r = " << r;
    }
}

TEST_F(MRndDraws, ZeroWeightsAfterAPositiveOneAreNeverPicked) {
    // The running sums are 1, 1, 2, 2. A zero weight repeats the sum before it, so the earlier
    // entry has already taken every draw it could match. A leading zero would match a draw of
    // exactly 0, hence the positive weight at the front.
    const std::vector<Entry> entries = {{"a", 1.f}, {"zero", 0.f}, {"b", 1.f}, {"tail", 0.f}};
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(MRnd::Pick(entries, WeightOf)->name);
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b"}));
}

// The total is 0, so every draw scales to 0, and the first running sum, also 0, reaches it at
// once.
TEST_F(MRndDraws, AllZeroWeightsPickTheFirstElement) {
    const std::vector<Entry> entries = {{"first", 0.f}, {"second", 0.f}, {"third", 0.f}};
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(MRnd::Pick(entries, WeightOf)->name, "first");
        ASSERT_EQ(Rnd::Pick(entries, WeightOf)->name, "first");
    }
}

TEST_F(MRndDraws, PickFollowsTheWeights) {
    const std::vector<Entry> entries = {{"rare", 1.f}, {"common", 3.f}};
    int common = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) common += MRnd::Pick(entries, WeightOf)->name == "common" ? 1 : 0;
    // The expected share is 3 / (1 + 3). Over 20000 draws its standard deviation is about 0.003,
    // so the tolerance leaves more than six of them.
    EXPECT_NEAR(static_cast<double>(common) / kDraws, 0.75, 0.02);
}

TEST_F(MRndDraws, PickWorksOnViewsAndSinglePassSequences) {
    const std::vector<int> numbers = {0, 1, 2, 3, 4, 5};
    // Kept non-const because a filter view can only be iterated through a non-const object.
    auto odd = numbers | std::views::filter([](int n) { return n % 2 == 1; });
    for (int i = 0; i < 100; ++i) {
        const std::optional<int> picked = MRnd::Pick(odd, [](int n) { return static_cast<float>(n); });
        ASSERT_TRUE(picked.has_value());
        ASSERT_EQ(*picked % 2, 1);
    }

    // An istream view can be read only once, so the pick has to work without a second pass over
    // the source. The running sums are 0, 0 and 7, and any draw above zero passes the first two.
    std::istringstream text("0 0 7");
    auto stream = std::views::istream<int>(text);
    const std::optional<int> fromStream = Rnd::Pick(stream, [](int n) { return static_cast<float>(n); });
    EXPECT_EQ(fromStream, 7);
}

TEST(MRndMath, ClampKeepsValuesInside) {
    EXPECT_EQ(MRnd::Clamp(-1.0, 0.0, 10.0), 0.0);
    EXPECT_EQ(MRnd::Clamp(11.0, 0.0, 10.0), 10.0);
    EXPECT_EQ(MRnd::Clamp(4.5, 0.0, 10.0), 4.5);
    EXPECT_EQ(MRnd::Clamp(10.0, 0.0, 10.0), 10.0);
}

// Factors outside 0 to 1 extend the line: 2 + (4 - 2) * 2 = 6, and a factor of -1 gives 0.
TEST(MRndMath, LerpIsNotClamped) {
    EXPECT_EQ(MRnd::Lerp(2.0, 4.0, 0.0), 2.0);
    EXPECT_EQ(MRnd::Lerp(2.0, 4.0, 1.0), 4.0);
    EXPECT_EQ(MRnd::Lerp(2.0, 4.0, 0.5), 3.0);
    EXPECT_EQ(MRnd::Lerp(2.0, 4.0, 2.0), 6.0);
    EXPECT_EQ(MRnd::Lerp(2.0, 4.0, -1.0), 0.0);
}

struct NearestCase {
    double x;
    double nearest;
    double expected;
};

class MRndRoundByNearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(MRndRoundByNearest, MidpointsGoToTheEvenMultiple) {
    const NearestCase& c = GetParam();
    EXPECT_EQ(MRnd::RoundByNearest(c.x, c.nearest), c.expected) << c.x << " by " << c.nearest;
}

// The quotient is rounded half to even and scaled back: 250 / 100 = 2.5 goes to 2 and gives 200,
// while 350 / 100 = 3.5 goes to 4 and gives 400. A step of 0 returns x unchanged.
INSTANTIATE_TEST_SUITE_P(Table, MRndRoundByNearest,
                         ::testing::Values(NearestCase{250, 100, 200}, NearestCase{350, 100, 400},
                                           NearestCase{150, 100, 200}, NearestCase{50, 100, 0},
                                           NearestCase{249, 100, 200}, NearestCase{251, 100, 300},
                                           NearestCase{1234, 100, 1200}, NearestCase{-250, 100, -200},
                                           NearestCase{7.4, 1, 7}, NearestCase{7.5, 1, 8},
                                           NearestCase{12, 0, 12}));

struct ProgressCase {
    double progress;
    double scale;
    double expected;
};

class MRndExponentialProgress01 : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(MRndExponentialProgress01, IsTheClampedLogarithmPlusOne) {
    const ProgressCase& c = GetParam();
    // Logarithms are not exact in binary, so a small tolerance replaces equality.
    EXPECT_NEAR(MRnd::ExponentialProgress01(c.progress, c.scale), c.expected, 1e-12)
        << c.progress << " base " << c.scale;
}

// For the square root of 0.1 in base 10 the logarithm is -0.5, which gives 0.5. For 0.01 the sum
// is -1 and is clamped to 0. Zero and negative progress have no real logarithm and also give 0.
INSTANTIATE_TEST_SUITE_P(Table, MRndExponentialProgress01,
                         ::testing::Values(ProgressCase{1.0, 10.0, 1.0}, ProgressCase{0.1, 10.0, 0.0},
                                           ProgressCase{std::sqrt(0.1), 10.0, 0.5},
                                           ProgressCase{0.01, 10.0, 0.0}, ProgressCase{100.0, 10.0, 1.0},
                                           ProgressCase{0.5, 2.0, 0.0},
                                           ProgressCase{0.75, 2.0, 1.0 + std::log2(0.75)},
                                           ProgressCase{0.0, 10.0, 0.0}, ProgressCase{-1.0, 10.0, 0.0}));

}  // namespace
}  // namespace archipel
