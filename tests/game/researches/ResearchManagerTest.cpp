/*
 * Tests the research rules on researches and buildings that the tests add themselves. A typical
 * test adds a config, puts the record and the held items into a starting state, calls the research
 * manager and then checks record, inventory and, where order matters, the list of raised events.
 * Bought points are paid from the inventory, and completed levels lead on to building unlocks and
 * building figures, which a reload has to derive from the records again. The last suite feeds
 * malformed JSON to a config registry and checks the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/configs/MasterConfig.h"
#include "core/ui/UINotEnoughPopup.h"
#include "game/GameKinds.h"
#include "tests/game/researches/ResearchTestGame.h"

namespace archipel::research_test {
namespace {

// Neighbouring ids are used too: some tests add kResearch + 1, kResearch + 2 and kHut + 1, so
// those values have to stay free.
constexpr uint64_t kResearch = 690001;
constexpr uint64_t kHut = 690101;

using ResearchPoints = ResearchTestGame;

// Points are bought one at a time, so 3 + 5 = 8 of the 100 held are spent and 92 remain. Reaching
// the first threshold starts the next level from zero points; reaching the last one keeps the
// points there, 5 of 5, so Progress() reads 1.
TEST_F(ResearchPoints, ThresholdsThreeAndFiveTakeThreePointsThenFiveAndThenRefuse) {
    AddResearch<ResearchConfig>(kResearch, {3, 5});
    Held().AddItem(kPoints, 100);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Researches().AddExp(kResearch, 1, true));
    EXPECT_EQ(Record(kResearch).level, 1);
    EXPECT_EQ(Record(kResearch).expPoints, 0);
    EXPECT_FALSE(Researches().IsCompleted(kResearch));

    // Cleared so that the list holds only the second level's events and its last three entries
    // belong to the completing point.
    events.clear();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Researches().AddExp(kResearch, 1, true));
    EXPECT_TRUE(Researches().IsCompleted(kResearch));
    EXPECT_EQ(Record(kResearch).level, 2);
    EXPECT_EQ(Record(kResearch).expPoints, 5);
    EXPECT_FLOAT_EQ(Record(kResearch).Progress(), 1.0f);
    // The last point: completion, points added, level gained, in that order.
    const std::vector<std::string> last(events.end() - 3, events.end());
    EXPECT_EQ(last, (std::vector<std::string>{"complete", "exp", "level"}));
    EXPECT_EQ(Held().GetAmount(kPoints), 92);

    events.clear();
    EXPECT_FALSE(Researches().AddExp(kResearch, 1, true));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Held().GetAmount(kPoints), 92) << "a refused point is not paid";
}

// 7 points less the first threshold of 3 leave 4, which already covers the next threshold of 2,
// yet the level rises by one only. The next call makes 4 + 1 = 5, completes the research and cuts
// the points back to the last threshold, 2.
TEST_F(ResearchPoints, OneLevelPerCallEvenWhenThePointsCoverTheNext) {
    AddResearch<ResearchConfig>(kResearch, {3, 2});
    ASSERT_TRUE(Researches().AddExp(kResearch, 7, false));
    EXPECT_EQ(Record(kResearch).level, 1);
    EXPECT_EQ(Record(kResearch).expPoints, 4);
    ASSERT_TRUE(Researches().AddExp(kResearch, 1, false));
    EXPECT_TRUE(Researches().IsCompleted(kResearch));
    EXPECT_EQ(Record(kResearch).expPoints, 2);
}

// There are two refusals: an id with no record, for which IsCompleted() also answers false, and a
// price of 2 points with 1 held. The second leaves record, inventory and events untouched, so the
// price has to be checked before anything changes.
TEST_F(ResearchPoints, RefusedWithoutRecordOrPriceAndNothingChanges) {
    EXPECT_FALSE(Researches().AddExp(424242, 1, false));
    EXPECT_FALSE(Researches().IsCompleted(424242));

    AddResearch<ResearchConfig>(kResearch, {3}, Points(2));
    Held().AddItem(kPoints, 1);
    events.clear();
    const auto refused = Researches().TryAddExp(kResearch, 1, true);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("not enough"), std::string::npos) << refused.Reason();
    EXPECT_EQ(Record(kResearch).expPoints, 0);
    EXPECT_EQ(Held().GetAmount(kPoints), 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ResearchPoints, CreatingARecordTwiceKeepsTheFirst) {
    AddResearch<ResearchConfig>(kResearch, {3});
    Record(kResearch).expPoints = 2;
    Research* again = Researches().CreateData(kResearch, true);
    EXPECT_EQ(again, &Record(kResearch));
    EXPECT_EQ(again->expPoints, 2);
}

// Levels count from zero. Past the end the last threshold applies, so level 7 of a two-entry list
// gives 5.
TEST_F(ResearchPoints, ThresholdLookupClampsAndRefusesNegativeLevels) {
    auto& config = AddResearch<ResearchConfig>(kResearch, {3, 5});
    EXPECT_EQ(config.GetExpThreshold(0), 3);
    EXPECT_EQ(config.GetExpThreshold(1), 5);
    EXPECT_EQ(config.GetExpThreshold(7), 5);
    EXPECT_EQ(config.GetExpThreshold(-1), 0);
}

// With an empty list, level 0 already equals the number of thresholds, so the research is complete
// from the start and takes no points.
TEST_F(ResearchPoints, NoThresholdsCountsAsCompletedAndNeverDividesByZero) {
    AddResearch<ResearchConfig>(kResearch, {});
    EXPECT_TRUE(Researches().IsCompleted(kResearch));
    EXPECT_FLOAT_EQ(Record(kResearch).Progress(), 1.0f);
    EXPECT_FALSE(Researches().AddExp(kResearch, 1, false));
}

// --- upgrade research prices and materials

using UpgradeResearch = ResearchTestGame;

// Level 0 without points costs the plain base price, not zero. At level 2 with 3 points the level
// gives 2 x 1.5 = 3 and the points give 3 x 0.5 = 1.5; the expected 45 is 4.5 times the base.
TEST_F(UpgradeResearch, PointPriceGrowsWithLevelAndProgress) {
    auto& config = AddResearch<UpgradeBuildingResearchConfig>(kResearch, {5, 5, 5, 5}, Points(10));
    config.buyPriceLevelMlt = 1.5f;
    config.buyPriceExpMlt = 0.5f;
    Research& data = Record(kResearch);
    EXPECT_DOUBLE_EQ(data.BuyPrice().amount, 10);
    data.level = 2;
    data.expPoints = 3;
    EXPECT_DOUBLE_EQ(data.BuyPrice().amount, 45);
    EXPECT_EQ(data.BuyPrice().currency.id, kPoints);
}

// Level 0 asks for the base amount of 3 wood, level 3 for 3 x 3 x 2 = 18. The point bought at
// level 0 takes 3 of the 4 wood and 1 of the 10 points, leaving 1 and 9.
TEST_F(UpgradeResearch, MaterialsScaleWithTheLevelAndArePaidWithEveryPoint) {
    auto& config = AddResearch<UpgradeBuildingResearchConfig>(kResearch, {2, 2, 2, 2}, Points(1));
    config.materialsPriceMlt = 2.0f;
    config.requiredMaterials.requiredItems.emplace_back(ConfigRef<ItemConfig>(kWood), 3.0);
    EXPECT_DOUBLE_EQ(config.GetRequiredMaterials(0).requiredItems[0].Amount(), 3);
    EXPECT_DOUBLE_EQ(config.GetRequiredMaterials(3).requiredItems[0].Amount(), 18);

    Held().AddItem(kPoints, 10);
    EXPECT_FALSE(Record(kResearch).CanBeBought()) << "no wood held";
    EXPECT_FALSE(Researches().AddExp(kResearch, 1, true));
    Held().AddItem(kWood, 4);
    ASSERT_TRUE(Researches().AddExp(kResearch, 1, true));
    EXPECT_EQ(Held().GetAmount(kWood), 1);
    EXPECT_EQ(Held().GetAmount(kPoints), 9);
}

// --- several points at once and the hard-currency fill

struct FewCase {
    const char* name;
    double owned;
    // Used as the first threshold; the record starts without points, so this is also the number
    // still missing.
    int32_t missing;
    double few;
    bool offered;
};

class FewPoints : public ResearchTestGame, public ::testing::WithParamInterface<FewCase> {};

// The expected figures are the smaller of owned and missing, raised to at least 10. Owned 4 and
// missing 20 give 4, raised to 10, which is more than is held and so not offered; 25 and 20 give
// 20; 50 and 3 give 3, raised to 10.
TEST_P(FewPoints, AmountIsAtLeastTenAndOfferedOnlyWhenHeld) {
    const FewCase c = GetParam();
    AddResearch<ResearchConfig>(kResearch, {c.missing, 100});
    Held().SetAmount(kPoints, c.owned);
    EXPECT_DOUBLE_EQ(Researches().GetFewAmount(kResearch), c.few);
    EXPECT_EQ(Researches().CanAddFew(kResearch), c.offered);
}

INSTANTIATE_TEST_SUITE_P(Table, FewPoints,
                         ::testing::Values(FewCase{"ShortOfTen", 4, 20, 10, false},
                                           FewCase{"MissingBelowOwned", 25, 20, 20, true},
                                           FewCase{"FewMissing", 50, 3, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only 3 points are missing, but the few amount is never below 10. All 10 are spent, taking 50 to
// 40; 3 finish the level and the other 7 carry over.
TEST_F(ResearchPoints, FewPointsPastTheThresholdGoIntoTheNextLevel) {
    AddResearch<ResearchConfig>(kResearch, {3, 100});
    Held().SetAmount(kPoints, 50);
    Researches().AddExpFew(kResearch);
    EXPECT_EQ(Record(kResearch).level, 1);
    EXPECT_EQ(Record(kResearch).expPoints, 7);
    EXPECT_EQ(Held().GetAmount(kPoints), 40);
}

using FillResearch = ResearchTestGame;

// 3 of 10 points are there, so 7 are missing at 10 gems each. No research points are held, which
// shows that the fill is paid in gems alone.
TEST_F(FillResearch, SevenMissingCostSeventyHardCurrencyAndFillTheLevel) {
    AddResearch<ResearchConfig>(kResearch, {10, 5});
    Record(kResearch).expPoints = 3;
    const Price price = Researches().GetFillPriceInHC(kResearch);
    EXPECT_EQ(price.currency.id, kGems);
    EXPECT_DOUBLE_EQ(price.amount, 70);

    Held().SetAmount(kGems, 75);
    Held().SetAmount(kPoints, 0);
    ASSERT_TRUE(Researches().UpgradeForHC(kResearch));
    EXPECT_EQ(Record(kResearch).level, 1);
    EXPECT_EQ(Record(kResearch).expPoints, 0);
    EXPECT_EQ(Held().GetAmount(kGems), 5);
}

// All 10 points are missing, so the price is 100 against 50 held. The popup gets the whole price,
// not the 50 that are short.
TEST_F(FillResearch, UnaffordableFillOpensTheNotEnoughWindowAndChangesNothing) {
    AddResearch<ResearchConfig>(kResearch, {10});
    Held().SetAmount(kGems, 50);
    EXPECT_FALSE(Researches().UpgradeForHC(kResearch));
    EXPECT_EQ(Record(kResearch).expPoints, 0);
    EXPECT_EQ(Held().GetAmount(kGems), 50);
    EXPECT_EQ(Windows().Get<UINotEnoughPopup>()->missing, (ItemAmount{kGems, 100})) << "shown the fill price";
}

// Nothing is missing, yet the price stops at 1 instead of 0. The 10 gems held would cover it, so
// the refusal comes from the completed state, before payment and before the popup gets an amount.
TEST_F(FillResearch, ACompletedResearchCostsOneAndIsRefusedBeforeAnythingIsSpent) {
    AddResearch<ResearchConfig>(kResearch, {4});
    Researches().ForceComplete(kResearch);
    EXPECT_DOUBLE_EQ(Researches().GetFillPriceInHC(kResearch).amount, 1);
    Held().SetAmount(kGems, 10);
    EXPECT_FALSE(Researches().UpgradeForHC(kResearch));
    EXPECT_EQ(Held().GetAmount(kGems), 10);
    EXPECT_EQ(Windows().Get<UINotEnoughPopup>()->missing, ItemAmount{}) << "nothing was offered for sale";
}

// --- what research does to buildings

using ResearchBuildings = ResearchTestGame;

// Other grounds for refusal are removed first: the kind has no price and slot 0 is bought. What
// remains is the unlock flag, which is set by the second of the two points and not by the first.
TEST_F(ResearchBuildings, AKindIsBuiltOnlyOnceItsUnlockResearchIsCompleted) {
    auto& hut = AddKind(kHut, [](GeneratorConfig& c) { c.buyPrices.clear(); });
    hut.isUnlocked = false;
    auto& unlock = AddResearch<UnlockBuildingResearchConfig>(kResearch, {2});
    unlock.buildingConfig = ConfigRef<GeneratorConfig>(kHut);
    BuySlot(0);

    const int32_t completedBefore = Researches().CompletedBuildingResearcheCount();
    const auto refused = Generators().Buy(kHut, 0, false);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("locked"), std::string::npos) << refused.Reason();
    EXPECT_EQ(InSlot(0), nullptr);

    ASSERT_TRUE(Researches().AddExp(kResearch, 1, false));
    EXPECT_FALSE(hut.isUnlocked);
    ASSERT_TRUE(Researches().AddExp(kResearch, 1, false));
    EXPECT_TRUE(hut.isUnlocked);
    EXPECT_EQ(Researches().CompletedBuildingResearcheCount(), completedBefore + 1);
    EXPECT_TRUE(Generators().Buy(kHut, 0, false));
    EXPECT_NE(InSlot(0), nullptr);
}

TEST_F(ResearchBuildings, UnlocksComeBackFromTheRecordsAtEveryLoad) {
    auto& hut = AddKind(kHut);
    auto& unlock = AddResearch<UnlockBuildingResearchConfig>(kResearch, {2});
    unlock.buildingConfig = ConfigRef<GeneratorConfig>(kHut);
    auto& starter = AddResearch<UnlockBuildingResearchConfig>(kResearch + 1, {5});
    starter.startsCompleted = true;

    // This is the state a load starts from: the kind is locked while its research has level 1,
    // equal to its number of thresholds and therefore completed.
    hut.isUnlocked = false;
    Record(kResearch).level = 1;
    Record(kResearch + 1).level = 0;
    Researches().OnAllDataPrepared();
    EXPECT_TRUE(hut.isUnlocked) << "a completed unlock research sets its kind's flag";
    EXPECT_TRUE(Researches().IsCompleted(kResearch + 1)) << "starts completed whatever the save says";
    EXPECT_EQ(Record(kResearch + 1).expPoints, 5);
}

// Each level adds one modifier of 0.5, and they compound: 2 x 1.5 = 3, then 3 x 1.5 = 4.5, where a
// plain sum would give 4. The base value stays 2, so bonuses can be taken off and rebuilt.
TEST_F(ResearchBuildings, UpgradeLevelsPutTheirBonusOnTheFigureOfEveryBuildingOfTheKind) {
    AddKind(kHut, [](GeneratorConfig& c) {
        c.buyPrices.clear();
        c.ProductionPerCycle = generators_test::StatDefinition(2);
    });
    auto& upgrade = AddResearch<UpgradeBuildingResearchConfig>(kResearch, {1, 1, 1});
    upgrade.generatorConfig = ConfigRef<GeneratorConfig>(kHut);
    upgrade.mod.value = 0.5;
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(kHut, 0, false));
    Generator& hut = *InSlot(0);
    EXPECT_DOUBLE_EQ(hut.ProductionPerCycle.Value(), 2);

    ASSERT_TRUE(Researches().AddExp(kResearch, 1, false));
    EXPECT_DOUBLE_EQ(hut.ProductionPerCycle.Value(), 3);
    EXPECT_DOUBLE_EQ(hut.ProductionPerCycle.BaseValue(), 2);
    ASSERT_TRUE(Researches().AddExp(kResearch, 1, false));
    EXPECT_DOUBLE_EQ(hut.ProductionPerCycle.Value(), 4.5);
    EXPECT_DOUBLE_EQ(hut.TotalProductionPerCycle(), 4.5);
    EXPECT_DOUBLE_EQ(hut.ProductionTime.Value(), 5) << "other figures keep their value";

    // A second load rebuilds the bonuses from the levels rather than adding them again.
    Researches().OnAllDataPrepared();
    EXPECT_EQ(hut.ProductionPerCycle.StatModifiers().size(), 2u);
    EXPECT_DOUBLE_EQ(hut.ProductionPerCycle.Value(), 4.5);

    // The levels stay as they are. Applying again replaces the two bonuses with two reductions by
    // half: 2 x 0.5 x 0.5 = 0.5.
    upgrade.mod.operationType = OperationType::Substract;
    Researches().ApplyBuildingModifiers();
    EXPECT_DOUBLE_EQ(hut.ProductionPerCycle.Value(), 0.5);
}

// The first research is open and its kind is built, the second belongs to a kind without a
// building, and the third is completed. The count of buyable ones also checks the price, so it is
// 0 until points are held.
TEST_F(ResearchBuildings, UpgradeListHoldsOnlyIncompleteResearchesOfKindsBuiltOnThisIsland) {
    AddKind(kHut, [](GeneratorConfig& c) { c.buyPrices.clear(); });
    AddKind(kHut + 1);
    auto& built = AddResearch<UpgradeBuildingResearchConfig>(kResearch, {3});
    built.generatorConfig = ConfigRef<GeneratorConfig>(kHut);
    auto& notBuilt = AddResearch<UpgradeBuildingResearchConfig>(kResearch + 1, {3});
    notBuilt.generatorConfig = ConfigRef<GeneratorConfig>(kHut + 1);
    auto& done = AddResearch<UpgradeBuildingResearchConfig>(kResearch + 2, {3});
    done.generatorConfig = ConfigRef<GeneratorConfig>(kHut);
    Researches().ForceComplete(kResearch + 2);
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(kHut, 0, false));

    std::vector<uint64_t> ids;
    for (auto* data : Researches().GetAvailable<UpgradeBuildingResearchConfig>()) ids.push_back(data->ID());
    EXPECT_EQ(ids, std::vector<uint64_t>{kResearch});
    Held().SetAmount(kPoints, 0);
    EXPECT_EQ(Researches().GetNumberOfResearchesAvailableToBuy<UpgradeBuildingResearchConfig>(), 0);
    Held().SetAmount(kPoints, 5);
    EXPECT_EQ(Researches().GetNumberOfResearchesAvailableToBuy<UpgradeBuildingResearchConfig>(), 1);
}

// --- content

struct BadResearchCase {
    const char* name;
    // Pasted into a config object right after its name, so the fragment has neither a leading
    // comma nor braces.
    const char* fields;
    const char* expected;
};

class ResearchContent : public ::testing::TestWithParam<BadResearchCase> {};

TEST_P(ResearchContent, BadResearchesAreRefusedWhereTheyAreWritten) {
    const auto c = GetParam();
    ConfigKinds kinds;
    RegisterGameKinds(kinds);
    MasterConfig registry;
    const auto doc =
        nlohmann::json::parse(std::string(R"({"configs":[{"id":7,"name":"r",)") + c.fields + "}]}");
    const auto error = registry.LoadDocument(doc, "research.json", kinds);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
}

// A missing list and an empty one give the same message, located at the list itself. A bad entry
// is located by its zero-based index, so the 0 after the 3 is reported at position 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ResearchContent,
    ::testing::Values(
        BadResearchCase{"Missing", R"("kind":"UnlockBuildingResearchConfig")",
                        "research.json: at '/configs/0/expThresholds': expected at least one threshold"},
        BadResearchCase{"Empty", R"("kind":"UnlockBuildingResearchConfig","expThresholds":[])",
                        "/configs/0/expThresholds': expected at least one threshold"},
        BadResearchCase{"Zero", R"("kind":"ResearchConfig","expThresholds":[3,0])",
                        "/configs/0/expThresholds/1': expected a threshold of at least 1 point, got 0"},
        BadResearchCase{"UnknownFigure",
                        R"("kind":"UpgradeBuildingResearchConfig","expThresholds":[3],"stat":"Speed")",
                        "/configs/0/stat': unknown figure 'Speed'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace archipel::research_test
