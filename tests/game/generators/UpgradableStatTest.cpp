/*
 * Checks how an UpgradableStat computes its value and price, and when an upgrade is refused. One
 * type plays two roles: a definition holds the authored figures, and a state holds a level and an
 * added value and reads the rest through a link to its definition. The plain tests upgrade free of
 * charge, while the PaidUpgrades tests run in a game whose player starts with 50 coins. Together
 * they fix the order inside Upgrade(): the player level and the price are checked first, then the
 * price is taken, and only after that do the maximum level and the chance roll decide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/common/Fields.h"
#include "game/generators/UpgradableStat.h"
#include "tests/game/generators/GeneratorsTestGame.h"

namespace archipel::generators_test {
namespace upgradable_stat_test {

// A building's state linked to `definition`.
UpgradableStat StateOf(const UpgradableStat& definition) {
    // The state keeps the address of the definition, not a copy, so the definition must outlive
    // it. Passing a temporary here would leave the returned state with a dangling link.
    UpgradableStat state;
    state.SetConfig(&definition);
    return state;
}

TEST(UpgradableStat, ValuesGrowByTheirScaleOperationAndRounding) {
    struct Case {
        std::string name;
        ScaleType scale;
        OperationType operation;
        double start;
        float step;
        bool round;
        std::vector<double> afterEachUpgrade;
    };
    // Rounding applies to the added value and sends halves to the even number. Exponential growth
    // multiplies start plus added value, whatever the operation: 2 becomes 3 and then 4.5, an
    // added 2.5 that rounds to 2 and gives 4. In the last case 8 becomes 4 and then 2, so the
    // added value is -4 and then -6, and subtracting it raises the result to 12 and 14.
    const std::vector<Case> cases = {
        {"linear, rounded: 1.5 -> 2, 3.5 -> 4", ScaleType::Linear, OperationType::Add, 5, 1.5f, true, {7, 9}},
        {"linear, not rounded", ScaleType::Linear, OperationType::Add, 5, 1.5f, false, {6.5, 8}},
        {"exponential, not rounded", ScaleType::Exp, OperationType::Add, 2, 1.5f, false, {3, 4.5}},
        {"exponential, rounded: 2.5 -> 2", ScaleType::Exp, OperationType::Add, 2, 1.5f, true, {3, 4}},
        {"linear, subtracted (a cycle time)",
         ScaleType::Linear,
         OperationType::Substract,
         10,
         3,
         true,
         {7, 4}},
        {"exponential, subtracted", ScaleType::Exp, OperationType::Substract, 8, 0.5f, false, {12, 14}},
    };
    for (const auto& c : cases) {
        const UpgradableStat definition = StatDefinition(c.start, [&](UpgradableStat& d) {
            d.scaleType = c.scale;
            d.operationType = c.operation;
            d.changePerLvl = c.step;
            d.roundValue = c.round;
        });
        UpgradableStat state = StateOf(definition);
        EXPECT_DOUBLE_EQ(state.Value(), c.start) << c.name << ": level 0 is the starting value";
        for (size_t i = 0; i < c.afterEachUpgrade.size(); ++i) {
            // The first argument asks for the chance roll, the second for payment. With both off
            // an upgrade depends on the level limits alone, and no coins are needed.
            ASSERT_TRUE(state.Upgrade(false, false)) << c.name;
            EXPECT_EQ(state.level, static_cast<int32_t>(i) + 1) << c.name;
            EXPECT_DOUBLE_EQ(state.Value(), c.afterEachUpgrade[i]) << c.name << ", upgrade " << i + 1;
        }
        EXPECT_EQ(definition.level, 0) << c.name << ": the definition itself never changes";
    }
}

TEST(UpgradableStat, ASubtractedValueIsTheStartMinusTheAddedValueToTwoDecimals) {
    const UpgradableStat cycle =
        StatDefinition(10, [](UpgradableStat& d) { d.operationType = OperationType::Substract; });
    UpgradableStat state = StateOf(cycle);
    state.upgradeAddedValue = 3;
    EXPECT_DOUBLE_EQ(state.Value(), 7);
    // 0.125 is exact in binary, so 9.875 is a true tie and not a number slightly to one side of
    // it.
    state.upgradeAddedValue = 0.125;  // 9.875: the half goes to the even 9.88
    EXPECT_DOUBLE_EQ(state.Value(), 9.88);
}

// Guards against a stale figure: whichever input changes, in the state, in the definition or in
// the link between them, the next read has to show it.
TEST(UpgradableStat, AFigureReadAgainFollowsEveryChangeOfWhatItComesFrom) {
    UpgradableStat definition = StatDefinition(10, [](UpgradableStat&) {});
    UpgradableStat other = StatDefinition(3, [](UpgradableStat&) {});
    UpgradableStat state = StateOf(definition);
    struct Step {
        const char* change;
        std::function<void()> apply;
        double value;
    };
    // The steps build on one another, so their order matters. The added 2.5 stays through the
    // changes of definition: 20 + 2.5, then 20 - 2.5, then 3 + 2.5 with the other definition,
    // until the reset leaves the bare 3.
    const std::vector<Step> steps = {
        {"as authored", [] {}, 10},
        {"the added value grows", [&] { state.upgradeAddedValue = 2.5; }, 12.5},
        {"the definition is re-authored", [&] { definition.startingValue = 20; }, 22.5},
        {"the operation turns to subtraction", [&] { definition.operationType = OperationType::Substract; }, 17.5},
        {"the state links another definition", [&] { state.SetConfig(&other); }, 5.5},
        {"the state is reset", [&] { state.Reset(); }, 3},
    };
    for (const auto& step : steps) {
        step.apply();
        EXPECT_DOUBLE_EQ(state.Value(), step.value) << step.change;
        // Nothing has changed since the first read, so a result remembered from it must be the
        // same figure.
        EXPECT_DOUBLE_EQ(state.Value(), step.value) << step.change << ", read twice";
    }
    state.SetConfig(&definition);
    // An earlier step left this definition on subtraction. Addition is needed here, because -0.0
    // minus -0.0 is +0.0 and the sign checked below could not appear.
    definition.operationType = OperationType::Add;
    definition.startingValue = 0.0;
    state.upgradeAddedValue = 0.0;
    EXPECT_FALSE(std::signbit(state.BaseValue()));
    // Both parts have to be negative zeros, since -0.0 plus +0.0 is +0.0. The two zeros compare
    // equal with ==, so a change test built on == would miss this step; signbit tells them apart.
    state.upgradeAddedValue = -0.0;
    definition.startingValue = -0.0;
    EXPECT_TRUE(std::signbit(state.BaseValue())) << "a zero of the other sign is another figure";
}

TEST(UpgradableStat, RandomLinearStepsStayWithinTheirBounds) {
    // Rounding is off so that the drawn step itself is measured and not its rounded form.
    const UpgradableStat definition = StatDefinition(0, [](UpgradableStat& d) {
        d.rndChangePerLevel = true;
        d.minChangePerLevel = 1;
        d.maxChangePerLevel = 2;
        d.roundValue = false;
    });
    UpgradableStat state = StateOf(definition);
    // The definition starts at 0, so the value and the added value are the same number here and
    // the first difference is a proper step.
    double before = state.Value();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(state.Upgrade(false, false));
        const double step = state.upgradeAddedValue - before;
        EXPECT_GE(step, 1.0);
        EXPECT_LE(step, 2.0);
        before = state.upgradeAddedValue;
    }
}

TEST(UpgradableStat, TheUpgradePriceGrowsByTheFactorPerLevelToAWholeAmount) {
    struct Case {
        double base;
        float factor;
        int32_t level;
        double expected;
    };
    // 100 x 1.15^3 = 152.0875
    for (const Case c : {Case{100, 1.15f, 0, 100}, Case{100, 1.15f, 1, 115}, Case{100, 1.15f, 3, 152},
                         Case{10, 1.25f, 2, 16}, Case{50, 1.f, 7, 50}}) {
        const UpgradableStat definition = StatDefinition(1, [&](UpgradableStat& d) {
            d.upgradePrice = Coins(c.base);
            d.upgradePriceMlt = c.factor;
        });
        UpgradableStat state = StateOf(definition);
        // The level is set directly, as the price follows from the base, the factor and the level
        // and not from the upgrades that led there.
        state.level = c.level;
        const Price price = state.UpgradePrice();
        EXPECT_EQ(price.currency.id, kCoins);
        EXPECT_DOUBLE_EQ(price.amount, c.expected) << c.base << " x " << c.factor << "^" << c.level;
    }
}

TEST(UpgradableStat, DefinitionFieldsAreReadThroughTheLink) {
    const UpgradableStat definition = StatDefinition(4, [](UpgradableStat& d) {
        d.title = "Capacity";
        d.icon = "stat_capacity";
        d.requiredPlayerLevel = 3;
        d.maxLevel = 2;
    });
    UpgradableStat state = StateOf(definition);
    // Compares addresses: the state must refer to this very definition and not to an equal copy.
    EXPECT_EQ(&state.Config(), &definition);
    EXPECT_EQ(state.Title(), "Capacity");
    EXPECT_EQ(state.Icon(), "stat_capacity");
    EXPECT_EQ(state.RequiredPlayerLevel(), 3);
    state.level = 2;
    EXPECT_TRUE(state.IsOnMaxLevel());
    state.upgradeAddedValue = 6;
    // Resetting clears the level and the added value but keeps the link, which is why the value
    // falls back to the definition's 4.
    state.Reset();
    EXPECT_EQ(state.level, 0);
    EXPECT_DOUBLE_EQ(state.Value(), 4);
    UpgradableStat unlinked;
    EXPECT_EQ(&unlinked.Config(), &unlinked) << "a definition is its own config";
}

TEST(UpgradableStat, OnlyTheStateIsSavedAndOnlyTheDefinitionIsAuthored) {
    UpgradableStat stat = StatDefinition(5, [](UpgradableStat& d) {
        d.title = "Workers";
        d.upgradePrice = Coins(80);
    });
    stat.level = 2;
    stat.upgradeAddedValue = 2;
    // Written directly, the stat yields its two saved fields and nothing authored. The title and
    // price set above must not leak into a save.
    EXPECT_EQ(FieldWriter::WriteObject(stat).dump(), R"({"level":2,"upgradeAddedValue":2.0})");

    // The view refers to the stat it wraps and exposes the authored half. Reading into such a view
    // further down therefore fills the wrapped object itself.
    UpgradableStat::Definition view{stat};
    const OrderedJson authored = FieldWriter::WriteObject(view);
    EXPECT_FALSE(authored.contains("level"));
    EXPECT_FALSE(authored.contains("upgradeAddedValue"));
    EXPECT_EQ(authored["title"], "Workers");
    EXPECT_EQ(authored["upgradePrice"]["amount"], 80.0);

    UpgradableStat read;
    UpgradableStat::Definition into{read};
    FieldReader reader("content", FieldReader::Lists::Replace);
    // Going through text turns the ordered JSON of the writer into the plain nlohmann::json used
    // for reading.
    reader.ReadObject(nlohmann::json::parse(authored.dump()), into);
    EXPECT_EQ(read.title, "Workers");
    EXPECT_DOUBLE_EQ(read.startingValue, 5);
    EXPECT_EQ(read.upgradePrice.currency.id, kCoins);
    EXPECT_EQ(read.level, 0) << "content never sets a state";
}

using PaidUpgrades = GeneratorsTestGame;

// A definition priced at 10 coins per level.
UpgradableStat TenCoins(float maxLevel, int32_t requiredPlayerLevel = 0) {
    // The price factor is left at its default, which keeps every level at 10 coins: twelve
    // upgrades below cost 120. A maxLevel of 0 means no limit.
    return StatDefinition(1, [&](UpgradableStat& d) {
        d.upgradePrice = Coins(10);
        d.maxLevel = maxLevel;
        d.requiredPlayerLevel = requiredPlayerLevel;
    });
}

TEST_F(PaidUpgrades, AMaximumOfZeroNeverEndsAndAReachedMaximumKeepsThePayment) {
    // The player already holds 50 coins, hence the total of 1000.
    Held().AddItem(kCoins, 950);  // 1000
    const UpgradableStat unlimited = TenCoins(0);
    UpgradableStat a = StateOf(unlimited);
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(a.Upgrade(false, true)) << "upgrade " << i + 1;
    EXPECT_FALSE(a.IsOnMaxLevel());
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 1000 - 120);

    const UpgradableStat three = TenCoins(3);
    UpgradableStat b = StateOf(three);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(b.Upgrade(false, true));
    EXPECT_TRUE(b.IsOnMaxLevel());
    const ActionResult fourth = b.Upgrade(false, true);
    EXPECT_FALSE(fourth) << "the fourth upgrade is refused";
    EXPECT_EQ(fourth.Reason(), "the highest level (3) is reached");
    EXPECT_EQ(b.level, 3);
    // The start of 1 plus three default steps of 1; the refused upgrade adds nothing.
    EXPECT_DOUBLE_EQ(b.Value(), 4);
    // Four payments of 10 for three levels: the price is taken before the maximum is looked at.
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 1000 - 120 - 40) << "and its price is spent all the same";
}

TEST_F(PaidUpgrades, AFailedChanceRollKeepsThePayment) {
    const UpgradableStat never = StatDefinition(1, [](UpgradableStat& d) {
        d.upgradePrice = Coins(10);
        d.upgradeChance = 0;
    });
    UpgradableStat state = StateOf(never);
    // The roll comes after the payment, so a chance of 0 costs 10 of the 50 coins and leaves the
    // level at 0.
    const ActionResult rolled = state.Upgrade(true, true);
    EXPECT_FALSE(rolled);
    EXPECT_EQ(rolled.Reason(), "the 0% chance failed; the price stays paid");
    EXPECT_EQ(state.level, 0);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 40);
    EXPECT_TRUE(state.Upgrade(false, true)) << "the chance counts only when asked to roll";
}

TEST_F(PaidUpgrades, ARequiredPlayerLevelGatesBeforeAnyPayment) {
    struct Case {
        int32_t required;
        int32_t displayedLevel;
        bool upgrades;
    };
    for (const Case c :
         {Case{0, 1, true}, Case{5, 1, false}, Case{5, 4, false}, Case{5, 5, true}, Case{5, 9, true}}) {
        // The stored level counts from 0 and the displayed one from 1. The gate compares the
        // displayed level and includes its own value, so 5 lets a player at level 5 through.
        App::Player->playerExperience.level = c.displayedLevel - 1;
        // Read anew for each case, because the cases share one player and those that pass have
        // already spent 10 each.
        const double coins = Held().GetAmount(kCoins);
        const UpgradableStat gated = TenCoins(0, c.required);
        UpgradableStat state = StateOf(gated);
        const ActionResult upgraded = state.Upgrade(false, true);
        EXPECT_EQ(upgraded.Ok(), c.upgrades) << "gate " << c.required << ", level " << c.displayedLevel;
        if (!c.upgrades) {
            EXPECT_EQ(upgraded.Reason(), fmt::format("needs player level {}; the player is at level {}",
                                                     c.required, c.displayedLevel));
        }
        EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), coins - (c.upgrades ? 10 : 0));
    }
}

TEST_F(PaidUpgrades, AnUnaffordableUpgradeChangesNothing) {
    // One coin more than the 50 held, the narrowest way to fall short.
    const UpgradableStat dear = StatDefinition(1, [](UpgradableStat& d) { d.upgradePrice = Coins(51); });
    UpgradableStat state = StateOf(dear);
    EXPECT_FALSE(state.HasEnough());
    const ActionResult refused = state.Upgrade(false, true);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("50 held, 51 needed"), std::string::npos) << refused.Reason();
    EXPECT_EQ(state.level, 0);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 50);
    // Exactly the price is enough; no surplus is required.
    Held().AddItem(kCoins, 1);
    EXPECT_TRUE(state.HasEnough());
}

}  // namespace
}  // namespace archipel::generators_test
