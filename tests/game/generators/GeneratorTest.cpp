/*
 * Checks the rules of a single building record: how its figures combine the stored upgrades with
 * the shared definition, how workers and capacity are counted, and how a converter gathers its
 * inputs. The first tests need no game, because Bind ties a bare record to a local definition. The
 * later ones run in a test game, since paying, events, the clock and the pulling of inputs need a
 * player and services. Converter inputs move from the player's inventory into the record's own
 * inventory, where they stay across a save until a cycle can run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/Events.h"
#include "core/save/SaveManager.h"
#include "core/timers/Epoch.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"
#include "tests/game/generators/GeneratorsTestGame.h"

namespace archipel::generators_test {
namespace generator_test {

// A record bound to `config` without any registry.
void Bind(Generator& generator, GeneratorConfig& config) {
    // OnDataLoaded comes last because it links the figures to the definition, which must be in
    // place by then. Callers declare the definition before the record, so it also outlives the
    // record.
    generator.templateID = config.id;
    generator.OverrideConfig(&config);
    generator.OnDataLoaded();
}

TEST(Generator, WorkerPlacesCountWholeWorkersButTestTheFractionalFigure) {
    struct Case {
        double workerCount;
        int32_t out;
        int32_t free;
        bool hasFree;
    };
    // The count truncates the figure, while the test for a free worker compares the number out
    // with the fraction. With 2.6 workers and 2 out, the count is 2 - 2 = 0, yet 2 < 2.6 still
    // lets one go. With 3 out the count drops to -1 and is not clamped to zero.
    for (const Case c : {Case{2.6, 1, 1, true}, Case{2.6, 2, 0, true}, Case{2.6, 3, -1, false},
                         Case{2, 2, 0, false}, Case{3, 0, 3, true}}) {
        GeneratorConfig config;
        config.id = 1;
        config.WorkerCount = StatDefinition(c.workerCount);
        Generator generator;
        Bind(generator, config);
        generator.UsedWorkers = c.out;
        EXPECT_EQ(generator.FreeWorkersCount(), c.free) << c.workerCount << " workers, " << c.out << " out";
        EXPECT_EQ(generator.HasFreeWorkers(), c.hasFree) << c.workerCount << " workers, " << c.out << " out";
    }
}

TEST(Generator, LoadingLinksEveryFigureToTheDefinitionAndFillsTheBarrackSlots) {
    GeneratorConfig config;
    config.id = 1;
    config.ProductionPerCycle = StatDefinition(3);
    config.ProductionTime =
        StatDefinition(8, [](UpgradableStat& d) { d.operationType = OperationType::Substract; });
    config.Capacity = StatDefinition(10);
    config.WorkerCount = StatDefinition(2);
    config.WorkerSpeed = StatDefinition(3.5);
    config.WorkerSentRate = StatDefinition(1.5);
    config.barrackSlotConfigs.resize(3);
    Generator generator;
    // Upgrade progress and barrack units are set before Bind, as if read from a save, to show that
    // loading keeps them. The figure subtracts, so the value is 8 - 2 = 6.
    generator.ProductionTime.upgradeAddedValue = 2;
    generator.barracks.units = {{1, 77}};
    Bind(generator, config);

    EXPECT_DOUBLE_EQ(generator.TotalProductionPerCycle(), 3);
    EXPECT_DOUBLE_EQ(generator.ProductionTime.Value(), 6);
    EXPECT_DOUBLE_EQ(generator.Capacity.Value(), 10);
    EXPECT_DOUBLE_EQ(generator.WorkerSpeed.Value(), 3.5);
    EXPECT_DOUBLE_EQ(generator.WorkerSentRate.Value(), 1.5);
    // Loading adds an empty entry, 0, for slots 0 and 2 and leaves unit 77 in slot 1.
    EXPECT_EQ(generator.barracks.units, (std::map<int32_t, uint64_t>{{0, 0}, {1, 77}, {2, 0}}));
    EXPECT_EQ(generator.barracks.generator, &generator);

    generator.productionTimer = 2.5f;
    // The remaining time uses the upgraded figure and not the authored 8 seconds: 6 - 2.5 = 3.5.
    EXPECT_FLOAT_EQ(generator.RemaningProductinTime(), 3.5f);
    generator.producedAmount = 9.5;
    EXPECT_FALSE(generator.IsOverCapacity());
    EXPECT_FLOAT_EQ(generator.CapacityProgress(), 0.95f);
    generator.producedAmount = 10;
    EXPECT_TRUE(generator.IsOverCapacity()) << "full at exactly the capacity";
}

TEST(Generator, IconsAreClampedIntoTheList) {
    GeneratorConfig config;
    config.iconsPerLevel = {"hut_1", "hut_2"};
    // The level is used directly as an index: -1 is raised to 0, and 7 is lowered to the last
    // index, 1.
    for (auto [level, icon] : std::vector<std::pair<int32_t, std::string>>{
             {-1, "hut_1"}, {0, "hut_1"}, {1, "hut_2"}, {7, "hut_2"}})
        EXPECT_EQ(config.GetIcon(level), icon) << level;
    Generator generator;
    Bind(generator, config);
    EXPECT_EQ(generator.GetCurrentIcon(), "hut_2") << "a new building is level 1";
    GeneratorConfig bare;
    EXPECT_EQ(bare.GetIcon(0), "");
}

TEST(Generator, UnitUpgradePricesGrowWithTheLevel) {
    GeneratorConfig barrack;
    barrack.unitUpgradePrice = {kCoins, 10};
    barrack.unitUpgradePriceMlt = 1.5f;
    // The growth is linear, base * multiplier * (level + 1): 10 * 1.5 * 1 = 15 at level 0, 10 *
    // 1.5 * 2 = 30 at level 1 and 10 * 1.5 * 4 = 60 at level 3. The multiplier is not compounded.
    for (auto [level, amount] : std::vector<std::pair<int32_t, double>>{{0, 15}, {1, 30}, {3, 60}}) {
        const ItemAmount price = barrack.GetUpgradePrice(level);
        EXPECT_EQ(price.itemID, kCoins);
        EXPECT_DOUBLE_EQ(price.amount, amount) << "level " << level;
    }
}

using GeneratorInGame = GeneratorsTestGame;

TEST_F(GeneratorInGame, StatUpgradeCurrenciesAreDistinctInFigureOrder) {
    GeneratorConfig& kind = AddKind(490001, [](GeneratorConfig& c) {
        c.ProductionPerCycle.upgradePrice = Price(ConfigRef<ItemConfig>(kGems), 1);
        // ProductionTime has no price: skipped
        c.Capacity.upgradePrice = Coins(5);
        c.WorkerCount.upgradePrice = Price(ConfigRef<ItemConfig>(kGems), 2);
        c.WorkerSpeed.upgradePrice = Price(ConfigRef<ItemConfig>(kExp), 3);
        c.WorkerSentRate.upgradePrice = Coins(6);
    });
    Generator generator;
    Bind(generator, kind);
    std::vector<uint64_t> ids;
    for (const ItemConfig* item : generator.GetStatUpgradeItems()) ids.push_back(item->id);
    // Each currency keeps the place of its first use: gems from the production figure, coins from
    // the capacity, experience from the speed. The second uses of gems and coins add nothing.
    EXPECT_EQ(ids, (std::vector<uint64_t>{kGems, kCoins, kExp}));
}

TEST_F(GeneratorInGame, AFigureUpgradeIsPaidAndAnnouncedOnlyWhenItHappens) {
    GeneratorConfig& kind = AddKind(490002, [](GeneratorConfig& c) { c.Capacity.upgradePrice = Coins(30); });
    Generator generator;
    Bind(generator, kind);
    std::vector<Generator*> changed;
    Subscription watch(Events::OnGeneratorChanged, [&](Generator& g) { changed.push_back(&g); });

    // The first upgrade takes 30 of the 50 coins and raises the capacity by 1. The second is
    // refused, so the level, the coins and the number of events stay as they were.
    EXPECT_TRUE(generator.UpgradeStat(generator.Capacity));
    EXPECT_EQ(generator.Capacity.level, 1);
    EXPECT_DOUBLE_EQ(generator.Capacity.Value(), 11);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 20);
    EXPECT_FALSE(generator.UpgradeStat(generator.Capacity)) << "20 coins left for a price of 30";
    EXPECT_EQ(changed, std::vector<Generator*>{&generator});
    EXPECT_EQ(kind.Capacity.level, 0) << "the definition is shared and stays as authored";
}

TEST_F(GeneratorInGame, MotivationRunsUntilItsEndSecond) {
    Generator generator;
    const int32_t now = Epoch::Timestamp();
    generator.motivationEndTimestamp = now + 2;
    EXPECT_TRUE(generator.IsMotivationActive());
    // The end second itself no longer counts: at now + 2 the motivation is already over.
    game.Engine().Clock().Advance(2);
    EXPECT_FALSE(generator.IsMotivationActive());
}

using Converters = GeneratorsTestGame;

TEST_F(Converters, HalfAnInputIsPulledKeptAcrossAReloadAndTheCycleWaitsForTheRest) {
    AddKind(490003, [](GeneratorConfig& c) {
        c.producedItem = ConfigRef<ItemConfig>(kPlanks);
        c.requiredItems.items = {{kWood, 4}, {kStone, 2}};
    });
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(490003, 0, false));
    Generator& sawmill = *InSlot(0);
    const uint64_t id = sawmill.ID();
    // The stock is emptied so that a full building cannot be the reason when CanConvert says no.
    sawmill.producedAmount = 0;
    int pulls = 0;
    Subscription watch(Events::OnGeneratorInventoryChanged, [&](Generator&) { ++pulls; });

    // With 2 of 4 wood and no stone held, the pull takes what there is instead of waiting for a
    // complete set.
    Held().AddItem(kWood, 2);
    sawmill.TryAddRequiredItems();
    EXPECT_DOUBLE_EQ(sawmill.inventory.GetAmount(kWood), 2);
    EXPECT_DOUBLE_EQ(sawmill.inventory.GetAmount(kStone), 0);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kWood), 0);
    EXPECT_FALSE(sawmill.CanConvert());
    sawmill.TryAddRequiredItems();
    EXPECT_EQ(pulls, 1) << "nothing more to pull, nothing announced";

    // The save file of the player, read into a fresh player record.
    const std::string text = SaveManager::SerializeText(*App::Player);
    Player reloaded;
    ASSERT_TRUE(SaveManager::Parse(text, reloaded));
    // Initialize has to follow Parse before the parsed buildings are used.
    reloaded.generators.Initialize();
    ASSERT_EQ(reloaded.generators.datas.count(id), 1u);
    Generator& back = reloaded.generators.datas.at(id);
    EXPECT_EQ(back.inventory.items, (std::vector<ItemAmount>{{kWood, 2}}));
    EXPECT_FALSE(back.CanConvert()) << "no cycle on half the inputs";

    Held().AddItem(kWood, 5);
    Held().AddItem(kStone, 2);
    // The reloaded record still draws from Held(), not from the inventory of its own player
    // record. It lacks 4 - 2 = 2 wood and 2 stone, so 3 of the 5 wood stay behind, and the two
    // goods pulled in one call raise one event.
    back.TryAddRequiredItems();
    EXPECT_EQ(pulls, 2);
    EXPECT_EQ(back.inventory.items, (std::vector<ItemAmount>{{kWood, 4}, {kStone, 2}}));
    EXPECT_DOUBLE_EQ(Held().GetAmount(kWood), 3) << "only what was missing is taken";
    EXPECT_DOUBLE_EQ(Held().GetAmount(kStone), 0);
    EXPECT_TRUE(back.CanConvert());
    back.producedAmount = back.Capacity.Value();
    EXPECT_FALSE(back.CanConvert()) << "a full converter does not convert";
}

TEST_F(Converters, LargeAmountsArePulledExactly) {
    // 2^24 + 1 has no single-precision twin: the pull must not lose the last unit.
    const double amount = 16'777'217;
    AddKind(490004, [&](GeneratorConfig& c) { c.requiredItems.items = {{kWood, amount}}; });
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(490004, 0, false));
    Generator& converter = *InSlot(0);
    converter.producedAmount = 0;
    ASSERT_TRUE(Held().AddItem(kWood, amount));
    // Rounded to single precision the amount would be 16777216, which would leave one wood behind
    // and the converter one short.
    converter.TryAddRequiredItems();
    EXPECT_DOUBLE_EQ(converter.inventory.GetAmount(kWood), amount);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kWood), 0);
    EXPECT_TRUE(converter.CanConvert());
}

TEST_F(Converters, AProducerPullsNothing) {
    AddKind(490005);
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(490005, 0, false));
    Held().AddItem(kWood, 3);
    // This kind requires no items, so the call leaves both inventories alone.
    InSlot(0)->TryAddRequiredItems();
    EXPECT_TRUE(InSlot(0)->inventory.items.empty());
    EXPECT_DOUBLE_EQ(Held().GetAmount(kWood), 3);
    EXPECT_FALSE(InSlot(0)->Config()->IsConverter());
}

}  // namespace
}  // namespace archipel::generators_test
