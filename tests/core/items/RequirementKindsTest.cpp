/*
 * Checks when each kind of requirement counts as met: items held, tutorial progress, research
 * level and open windows. Most of it is table driven: a case describes the player's records or the
 * window state, the test body sets that up, and IsMet is compared with the expected answer.
 * Missing data is the main edge case and differs by kind: an absent tutorial record counts as
 * done, while an absent research record does not.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/items/ItemRequirement.h"
#include "core/items/NullRequirement.h"
#include "core/items/WindowRequirement.h"
#include "game/researches/ResearchRequirement.h"
#include "game/tutorial/TutorialCompletedRequirement.h"
#include "game/tutorial/TutorialStepRequirement.h"
#include "tests/core/items/RequirementFixture.h"

namespace archipel::items_test {
namespace requirement_kinds_test {

// Gives these tests a suite name of their own and serves as the common base of the parameterised
// suites below.
class RequirementKindsTest : public RequirementFixture {};

ItemRequirement Coins(double amount) {
    return ItemRequirement(ConfigRef<ItemConfig>(kCoins), amount);
}

// --- items

struct HeldCase {
    // -1 and 0 are separate cases: the first leaves no entry in the inventory, the second sets an
    // amount of zero.
    double held;  // -1: never held
    double required;
    bool met;
};

// GoogleTest finds this by argument type and uses it to print a failing case as text.
void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << "held " << c.held << ", required " << c.required;
}

class ItemRequirementHeld : public RequirementKindsTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(ItemRequirementHeld, IsMetWhenThePlayerHoldsAtLeastTheAmount) {
    const HeldCase& c = GetParam();
    // Skipped for -1, so the item was never touched; a requirement of 0 must still be met then.
    if (c.held >= 0) PlayerInventory().SetAmount(kCoins, c.held);
    EXPECT_EQ(Coins(c.required).IsMet(), c.met) << "held " << c.held << ", required " << c.required;
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemRequirementHeld,
                         ::testing::Values(HeldCase{10, 10, true}, HeldCase{9, 10, false},
                                           HeldCase{11, 10, true}, HeldCase{-1, 0, true},
                                           HeldCase{-1, 1, false}, HeldCase{0, 0, true}));

// The effective amount is the base times a modifier that counts as at least 1. With base 10, a
// modifier of 1.5 gives 15, and 0.25 is raised to 1 and gives 10.
TEST_F(RequirementKindsTest, TheAmountIsTheBaseTimesTheClampedModifier) {
    ItemRequirement requirement = Coins(10);
    EXPECT_EQ(requirement.Config(), registry.Get<ItemConfig>(kCoins));
    EXPECT_EQ(requirement.AmountMod().Multiplier(), 1.f);
    EXPECT_EQ(requirement.Amount(), 10);

    requirement.AmountMod().Set(1.5);
    EXPECT_EQ(requirement.BaseAmount(), 10);
    EXPECT_EQ(requirement.Amount(), 15);

    requirement.AmountMod().Set(0.25);  // never below the authored amount
    EXPECT_EQ(requirement.Amount(), 10);

    requirement.SetAmount(4);
    // Set replaces the earlier modifier instead of compounding with it: 4 times 3 is 12.
    requirement.AmountMod().Set(3);
    EXPECT_EQ(requirement.BaseAmount(), 4);
    EXPECT_EQ(requirement.Amount(), 12);

    PlayerInventory().SetAmount(kCoins, 11);
    EXPECT_FALSE(requirement.IsMet());  // the scaled amount counts, not the base
    PlayerInventory().SetAmount(kCoins, 12);
    EXPECT_TRUE(requirement.IsMet());
}

TEST_F(RequirementKindsTest, RemovingTakesTheScaledAmountOrNothing) {
    PlayerInventory().SetAmount(kCoins, 25);
    ItemRequirement requirement = Coins(10);
    // Doubles the price to 20, so the first removal leaves 5 of the 25 coins.
    requirement.AmountMod().Set(2);

    EXPECT_TRUE(requirement.RemoveFromPlayer());
    EXPECT_EQ(PlayerInventory().GetAmount(kCoins), 5);

    EXPECT_FALSE(requirement.RemoveFromPlayer());  // 5 held, 20 asked: nothing goes
    EXPECT_EQ(PlayerInventory().GetAmount(kCoins), 5);
}

TEST_F(RequirementKindsTest, WithoutAPlayerNothingIsHeldAndNothingIsRemoved) {
    // The requirements without an argument read the current player, so they answer false here
    // instead of failing.
    App::Player.reset();
    EXPECT_FALSE(Coins(1).IsMet());
    EXPECT_FALSE(Coins(1).RemoveFromPlayer());
    // A given inventory still answers.
    inventory.SetAmount(kCoins, 3);
    // The inherited inventory is passed in explicitly. Holding exactly the asked 3 is enough, and
    // removing them leaves 0.
    EXPECT_TRUE(Coins(3).IsMet(inventory));
    EXPECT_TRUE(Coins(3).RemoveFrom(inventory));
    EXPECT_EQ(inventory.GetAmount(kCoins), 0);
}

// --- tutorials

struct TutorialCase {
    const char* name;
    uint64_t config;  // 0: none set; 999: unknown id
    // Cases with id 0 or 999 use -1, so no record is stored under an id that has no configuration.
    int record;       // -1: no record, otherwise the current step index
    bool completed;
    int32_t step;
    bool completedMet;  // TutorialCompletedRequirement
    bool stepMet;       // TutorialStepRequirement(step)
};

class TutorialRequirements : public RequirementKindsTest,
                             public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialRequirements, FollowTheTutorialRecord) {
    const TutorialCase& c = GetParam();
    // Both requirements below read this one record, so each case also shows where the two kinds
    // differ.
    if (c.record >= 0) PutTutorialRecord(c.config, c.record, c.completed);

    TutorialCompletedRequirement completed;
    completed.config = ConfigRef<TutorialConfig>(c.config);
    // A tutorial that is merely running does not count, however far its step index has gone.
    EXPECT_EQ(completed.IsMet(), c.completedMet);

    TutorialStepRequirement step;
    step.config = ConfigRef<TutorialConfig>(c.config);
    step.step = c.step;
    EXPECT_EQ(step.IsMet(), c.stepMet);
}

// Step 17 is met from index 17 on, so 16 fails and 20 passes. A completed tutorial passes even at
// index 3. A tutorial that is disabled, never started, unset or unknown passes both checks, so it
// cannot block whatever depends on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialRequirements,
    ::testing::Values(TutorialCase{"Running_BeforeTheStep", kTutorial, 16, false, 17, false, false},
                      TutorialCase{"Running_AtTheStep", kTutorial, 17, false, 17, false, true},
                      TutorialCase{"Running_PastTheStep", kTutorial, 20, false, 17, false, true},
                      TutorialCase{"Completed", kTutorial, 3, true, 17, true, true},
                      TutorialCase{"NeverStarted", kTutorial, -1, false, 17, true, true},
                      TutorialCase{"Disabled", kDisabledTutorial, 0, false, 17, true, true},
                      TutorialCase{"NoConfiguration", 0, -1, false, 17, true, true},
                      TutorialCase{"UnknownConfiguration", 999, -1, false, 17, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- researches

struct ResearchCase {
    const char* name;
    uint64_t config;
    // Compared with the number of thresholds, not with the experience values in them.
    int level;  // -1: no record
    bool met;
};

class ResearchRequirements : public RequirementKindsTest,
                             public ::testing::WithParamInterface<ResearchCase> {};

TEST_P(ResearchRequirements, AreMetOnceTheLevelReachesTheThresholdCount) {
    const ResearchCase& c = GetParam();
    // Level 0 still stores a record, so NoThresholds compares 0 with 0 and passes.
    if (c.level >= 0) PutResearchRecord(c.config, c.level);
    ResearchRequirement requirement;
    requirement.research = ConfigRef<ResearchConfig>(c.config);
    EXPECT_EQ(requirement.IsMet(), c.met);
}

// With two thresholds, level 1 falls short and level 2 is enough. Unlike tutorials, a requirement
// with no research set is not met.
INSTANTIATE_TEST_SUITE_P(Cases, ResearchRequirements,
                         ::testing::Values(ResearchCase{"NoRecord", kResearch, -1, false},
                                           ResearchCase{"Started", kResearch, 1, false},
                                           ResearchCase{"AllLevels", kResearch, 2, true},
                                           ResearchCase{"NoThresholds", kResearchNoLevels, 0, true},
                                           ResearchCase{"NoConfiguration", 0, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- windows

struct WindowCase {
    bool requireOpen;
    bool open;
    bool met;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << (c.requireOpen ? "requires open" : "requires closed") << ", " << (c.open ? "open" : "closed");
}

class WindowRequirementOpen : public RequirementKindsTest,
                              public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowRequirementOpen, FollowWhetherTheNamedWindowIsOpen) {
    const WindowCase& c = GetParam();
    // Any number distinct from the default would serve; the cast avoids relying on a named window.
    const auto named = static_cast<WindowID>(7);
    std::vector<int32_t> asked;
    // The hook refers to locals of this test; the fixture's destructor clears it before another
    // test runs.
    WindowRequirement::isWindowOpened = [&](WindowID id) {
        asked.push_back(static_cast<int32_t>(id));
        return id == named && c.open;
    };
    WindowRequirement requirement;
    requirement.requiredWindow = named;
    requirement.requireOpen = c.requireOpen;
    EXPECT_EQ(requirement.IsMet(), c.met);
    // The hook must be asked exactly once and with the configured id, also when the window is
    // required to be closed.
    EXPECT_EQ(asked, std::vector<int32_t>{7});
}

// All four combinations: the requirement is met exactly when requireOpen equals the actual state.
INSTANTIATE_TEST_SUITE_P(Cases, WindowRequirementOpen,
                         ::testing::Values(WindowCase{false, false, true}, WindowCase{false, true, false},
                                           WindowCase{true, true, true}, WindowCase{true, false, false}));

// The hook is null here, and every window then counts as closed. A requirement that a window be
// closed, the default, is therefore met, and one that it be open is not.
TEST_F(RequirementKindsTest, WithoutAWindowManagerNoWindowIsOpen) {
    WindowRequirement closed;
    closed.requiredWindow = static_cast<WindowID>(3);
    EXPECT_TRUE(closed.IsMet());
    closed.requireOpen = true;
    EXPECT_FALSE(closed.IsMet());
}

TEST_F(RequirementKindsTest, TheNullRequirementIsAlwaysMetAndEveryKindNamesItself) {
    EXPECT_TRUE(NullRequirement().IsMet());
    EXPECT_EQ(NullRequirement().ToString(), "NullRequirement");
    // The text is just the kind name; the item and its amount do not appear in it.
    EXPECT_EQ(Coins(1).ToString(), "ItemRequirement");
    EXPECT_EQ(WindowRequirement().Kind(), "WindowRequirement");
}

}  // namespace
}  // namespace archipel::items_test
