/*
 * Checks how held experience turns into levels. The player's record watches the experience item in
 * the inventory, so the tests add or set that item and then read the level, the threshold and what
 * is left. A change is first announced without a level-up; thresholds are then taken off the
 * inventory one at a time, with a callback for each level gained. The curve gives the threshold
 * from the level and never goes below 100.
 */
#include "game/player/PlayerExperience.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/app/Events.h"
#include "tests/game/player/PlayerFixture.h"

namespace archipel::player_test {
namespace player_experience_test {

// Records the experience callbacks with the level seen at each.
class PlayerExperienceTest : public PlayerFixture {
protected:
    // The base fixture has already created the player when this runs, so the subscription lands on
    // the live record. The level is read inside the callback, which shows that it was raised
    // before the announcement.
    PlayerExperienceTest() {
        Experience().OnExperienceChanged.Subscribe([this](bool isLevelUp) {
            calls.push_back((isLevelUp ? "up " : "same ") + std::to_string(Experience().Level()));
        });
    }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// --- the curve

struct CurveCase {
    double initialThreshold;
    float multiplier;
    int32_t level;
    double threshold;
};

// GoogleTest finds this by argument-dependent lookup when it prints a case, so it has to stay in
// the namespace of CurveCase.
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.initialThreshold << " x (" << c.level << " + 1)^" << c.multiplier;
}

class ThresholdCurve : public PlayerExperienceTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(ThresholdCurve, FollowsTheCurveToTheNearestHundredAndNeverBelowAHundred) {
    const CurveCase& c = GetParam();
    // The level is set first because Initialize works out the threshold from it.
    Experience().level = c.level;
    Experience().Initialize(c.initialThreshold, c.multiplier);
    EXPECT_EQ(Experience().currentThreshold, c.threshold)
        << c.initialThreshold << " x " << (c.level + 1) << "^" << c.multiplier;
}

// The threshold is initial x (level + 1)^multiplier, rounded to hundreds. A start of 50 is a
// midpoint too: it goes to the even hundred, 0, and the minimum then lifts it to 100. A start that
// isn't a number ends at the same minimum.
INSTANTIATE_TEST_SUITE_P(Cases, ThresholdCurve,
                         ::testing::Values(
                             // 100 x 1, 100 x 2^1.5 = 282.8, 100 x 3^1.5 = 519.6, 100 x 4^1.5 = 800
                             CurveCase{100, 1.5f, 0, 100}, CurveCase{100, 1.5f, 1, 300},
                             CurveCase{100, 1.5f, 2, 500}, CurveCase{100, 1.5f, 3, 800},
                             // 250 and 350 are midpoints: they go to the even hundred
                             CurveCase{250, 1.0f, 0, 200}, CurveCase{350, 1.0f, 0, 400},
                             // a curve that rounds to 0 (or lower) is held at the minimum
                             CurveCase{10, 1.5f, 0, 100}, CurveCase{49, 1.0f, 0, 100},
                             CurveCase{50, 1.0f, 0, 100}, CurveCase{0, 1.5f, 5, 100},
                             CurveCase{-300, 1.0f, 0, 100},
                             CurveCase{std::numeric_limits<double>::quiet_NaN(), 1.0f, 0, 100}));

TEST_F(PlayerExperienceTest, TheCurveShowsOneHundredThreeHundredFiveHundredThroughRealLevelUps) {
    std::vector<double> thresholds{Experience().currentThreshold};
    for (int i = 0; i < 2; ++i) {
        Held().AddItem(kExp, Experience().currentThreshold);
        thresholds.push_back(Experience().currentThreshold);
    }
    EXPECT_EQ(thresholds, (std::vector<double>{100, 300, 500}));
    EXPECT_EQ(Experience().Level(), 2);
    EXPECT_EQ(ExpHeld(), 0);
}

// --- level-ups

struct GainCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    double gain;
    int32_t level;
    double left;
    double threshold;
    Calls calls;
};

class ExperienceGain : public PlayerExperienceTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(ExperienceGain, ConsumesTheThresholdInForceForEveryLevelUp) {
    const GainCase& c = GetParam();
    Held().AddItem(kExp, c.gain);
    EXPECT_EQ(Experience().Level(), c.level);
    EXPECT_EQ(ExpHeld(), c.left);
    EXPECT_EQ(Experience().currentExp, c.left);
    EXPECT_EQ(Experience().currentThreshold, c.threshold);
    EXPECT_EQ(calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExperienceGain,
    ::testing::Values(GainCase{"BelowTheThreshold", 99, 0, 99, 100, {"same 0"}},
                      GainCase{"ExactlyTheThreshold", 100, 1, 0, 300, {"same 0", "up 1"}},
                      GainCase{"OneLevelAndSome", 130, 1, 30, 300, {"same 0", "up 1"}},
                      // both level-ups take 100, the threshold when the gain arrived
                      GainCase{"TwoThresholdsAtOnce", 250, 2, 50, 500, {"same 0", "up 1", "up 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerExperienceTest, OtherItemsAndOtherRecordsDoNotLevel) {
    Held().AddItem(kCoins, 500);
    EXPECT_TRUE(calls.empty());

    // A record that is not the current player's never touches the player's inventory.
    PlayerExperience stray;
    stray.Initialize(100.0, 1.5f);
    // One threshold of 100 is taken from 150, which leaves 50. Had the stray record reacted too,
    // it would have gained a level of its own.
    Held().AddItem(kExp, 150);
    EXPECT_EQ(stray.Level(), 0);
    EXPECT_EQ(Experience().Level(), 1);
    EXPECT_EQ(ExpHeld(), 50);
}

TEST_F(PlayerExperienceTest, InitialisingAgainWatchesOnce) {
    // With the fixture's own call this makes three in the end. A second watch would show as
    // repeated entries in calls.
    Experience().Initialize(100.0, 1.5f);
    Experience().Initialize(100.0, 1.5f);
    Held().AddItem(kExp, 130);
    EXPECT_EQ(Experience().Level(), 1);
    EXPECT_EQ(calls, (Calls{"same 0", "up 1"}));
}

TEST_F(PlayerExperienceTest, ACurveThatRoundsToZeroStillEndsEveryCheck) {
    // 10 x (L + 1)^0.5 is below 50 for the first levels: without the floor every change would
    // level up against a threshold of 0, forever.
    Experience().Initialize(10.0, 0.5f);
    Held().AddItem(kExp, 30);
    EXPECT_EQ(Experience().Level(), 0);
    Held().AddItem(kExp, 220);  // 250 held: two thresholds of 100
    EXPECT_EQ(Experience().Level(), 2);
    EXPECT_EQ(ExpHeld(), 50);
    EXPECT_EQ(Experience().currentThreshold, 100);
}

TEST_F(PlayerExperienceTest, AThresholdOfZeroFromASaveIsRecomputedBeforeTheCheck) {
    // Used as it is, a threshold of 0 would be met by 40, and subtracting it would never bring the
    // amount down.
    Experience().currentThreshold = 0;
    Held().AddItem(kExp, 40);
    EXPECT_EQ(Experience().Level(), 0);
    EXPECT_EQ(ExpHeld(), 40);
    EXPECT_EQ(Experience().currentThreshold, 100);
}

TEST_F(PlayerExperienceTest, AHugeGainLevelsWithoutGrowingTheStack) {
    // 10 000 thresholds at once, each taken in turn.
    Held().AddItem(kExp, 1'000'000);
    // The threshold stays at 100 for the whole gain, so 1 000 000 / 100 = 10 000 levels with
    // nothing left. The first announcement brings the calls to 10 001.
    EXPECT_EQ(Experience().Level(), 10'000);
    EXPECT_EQ(ExpHeld(), 0);
    EXPECT_EQ(calls.size(), 10'001u);
    EXPECT_EQ(calls.front(), "same 0");
    EXPECT_EQ(calls.back(), "up 10000");
}

TEST_F(PlayerExperienceTest, AnAmountThatCannotRunOutLevelsNothing) {
    // Infinity minus 100 is still infinity, so taking thresholds until the amount falls short
    // would never end.
    Held().SetAmount(kExp, std::numeric_limits<double>::infinity());
    Held().SetAmount(kExp, 1e300);  // 1e300 - 100 == 1e300
    // Not a number is refused by the inventory: no change to check.
    Held().SetAmount(kExp, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Experience().Level(), 0);
    EXPECT_EQ(ExpHeld(), 1e300);
    EXPECT_EQ(calls, (Calls{"same 0", "same 0"}));
}

TEST_F(PlayerExperienceTest, ExperienceGrantedByALevelUpListenerIsCheckedToo) {
    bool granted = false;
    Experience().OnExperienceChanged.Subscribe([&](bool isLevelUp) {
        if (isLevelUp && !granted) {
            // Set before the grant, since AddItem can lead to another level-up callback, which
            // would then grant again.
            granted = true;
            Held().AddItem(kExp, 300);
        }
    });
    Held().AddItem(kExp, 100);
    // The first level took 100. The 300 granted by the listener meets the next threshold, 300,
    // exactly, which gives level 2 with nothing left.
    EXPECT_EQ(Experience().Level(), 2);
    EXPECT_EQ(ExpHeld(), 0);
    EXPECT_EQ(Experience().currentThreshold, 500);
}

TEST_F(PlayerExperienceTest, ANegativeAmountShowsAsNothing) {
    Held().SetAmount(kExp, -20);
    // The stored amount keeps its sign, while the accessors stop at 0. With 25 held at level 0 the
    // progress is 25 / 100 = 0.25.
    EXPECT_EQ(Experience().currentExp, -20);
    EXPECT_EQ(Experience().CurrentExp(), 0);
    EXPECT_EQ(Experience().Progress(), 0.f);
    Held().SetAmount(kExp, 25);
    EXPECT_EQ(Experience().Progress(), 0.25f);
}

TEST_F(PlayerExperienceTest, NoHubEventIsRaisedForALevelUp) {
    int raised = 0;
    Subscription s(Events::OnPlayerLevelUp, [&](int32_t) { ++raised; });
    Held().AddItem(kExp, 100);
    EXPECT_EQ(Experience().Level(), 1);
    EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace archipel::player_test
