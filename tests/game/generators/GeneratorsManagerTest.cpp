/*
 * Checks the manager that owns all building records: buying, selling, pausing, motivating, the
 * registries of scene objects, and the training of barrack units. Buying links three things that
 * must agree, namely the new record, the level slot that points to it, and the player's inventory,
 * and the tests compare all of them after a success and after a refusal. Events are recorded
 * through subscriptions, because their order and the state visible at that moment are part of the
 * behaviour. The expected amounts start from a player with 50 coins and 10 gems.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/Events.h"
#include "core/timers/Epoch.h"
#include "core/ui/UINotEnoughPopup.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/arena/UnitData.h"
#include "tests/game/generators/GeneratorsTestGame.h"

namespace archipel::generators_test {
namespace generators_manager_test {

// Some tests use kHut + 1 as a second kind, so that id has to stay free as well.
constexpr uint64_t kHut = 491001;

using Buying = GeneratorsTestGame;

TEST_F(Buying, ANewProducerStandsInItsSlotWithThreeUnitsReady) {
    AddKind(kHut, [](GeneratorConfig& c) { c.experiencePoints = 12.5; });
    BuySlot(3);
    std::vector<std::string> raised;
    // The callback checks the slot index itself, because looking at it after Buy could not show
    // whether the record was complete when the event was raised.
    Subscription changed(Events::OnGeneratorChanged, [&](Generator& g) {
        raised.push_back("changed");
        EXPECT_EQ(g.levelSlotIndex, 3) << "announced once it is set up";
    });
    Subscription bought(Events::OnGeneratorBought, [&](Generator&) { raised.push_back("bought"); });

    ASSERT_TRUE(Generators().Buy(kHut, 3, true));
    Generator* hut = InSlot(3);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->templateID, kHut);
    EXPECT_NE(hut->ID(), kHut) << "buildings draw fresh record ids";
    EXPECT_TRUE(hut->isBought);
    EXPECT_EQ(hut->level, 1);
    EXPECT_EQ(hut->mapID, kHome);
    EXPECT_DOUBLE_EQ(hut->producedAmount, 3);
    EXPECT_EQ(Levels().GetLevelSlotData(3)->buildingTemplateID, kHut);
    EXPECT_EQ(raised, (std::vector<std::string>{"changed", "bought"}));
    // 50 coins less the first price of 10 leaves 40.
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 40) << "the first of the kind costs the first price";
    // Halves go to the even neighbour, so 12.5 becomes 12, where ordinary rounding would give 13.
    EXPECT_DOUBLE_EQ(Held().GetAmount(kExp), 12) << "12.5 experience rounds to the even 12";
    EXPECT_FALSE(Generators().IsNew(kHut));
    EXPECT_EQ(Generators().GeneratorOfTypeCount(kHut), 1);

    // The cast is unchecked, so it holds as long as the test game runs with the local analytics
    // service.
    auto& analytics = static_cast<engine::LocalAnalytics&>(*game.Engine().Services().analytics);
    std::vector<nlohmann::ordered_json> purchases;
    for (const auto& e : analytics.Events())
        if (e["event"] == "generator_purchased") purchases.push_back(e["params"]);
    ASSERT_EQ(purchases.size(), 1u);
    // The text is compared whole and the JSON type keeps insertion order, so this fixes the order
    // of the parameters as well as their values. The level is sent as a string.
    EXPECT_EQ(purchases[0].dump(), R"({"map_name":"homeisland","player_level":"0","name":"testhut491001"})");
}

TEST_F(Buying, WithoutPayingTheInventoryIsUntouchedButTheExperienceIsGranted) {
    AddKind(kHut, [](GeneratorConfig& c) {
        c.experiencePoints = 40;
        // The price is far above the 50 coins held, so the purchase can succeed only if the price
        // is not looked at.
        c.buyPrices = {Coins(5000)};
    });
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(kHut, 0, false));
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 50);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kGems), 10);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kExp), 40);
    EXPECT_NE(InSlot(0), nullptr);
}

TEST_F(Buying, NothingIsPaidForAnUnknownKindAMissingSlotOrAnOccupiedOne) {
    AddKind(kHut);
    BuySlot(1);
    ASSERT_TRUE(Generators().Buy(kHut, 1, true));
    // The baseline is taken after the first purchase, so the comparisons below see just the
    // refused attempts.
    const double coins = Held().GetAmount(kCoins);
    const size_t buildings = Generators().datas.size();
    int bought = 0;
    Subscription watch(Events::OnGeneratorBought, [&](Generator&) { ++bought; });

    struct Case {
        std::string name;
        uint64_t kind;
        int32_t slot;
        std::string reason;
    };
    // The expected message below reads the building's id, so the test has to stop here if the slot
    // is empty.
    ASSERT_NE(InSlot(1), nullptr);
    const std::string held = "slot 1 already holds building " + std::to_string(InSlot(1)->ID());
    // The first case aims at the occupied slot 1 and still names the unknown kind, which shows
    // that the kind is checked before the slot. Slot -1 is refused like any slot that is not
    // bought and is not used as an index.
    for (const Case& c : {Case{"unknown kind", 424242, 1, "unknown building kind 424242"},
                          Case{"slot not bought", kHut, 5, "slot 5 is not bought on the current island"},
                          Case{"slot holds a building", kHut, 1, held},
                          Case{"negative slot", kHut, -1, "slot -1 is not bought on the current island"}}) {
        // Clearing the log for each case keeps a warning from an earlier case from satisfying this
        // one.
        engine::EngineLog::Clear();
        const ActionResult result = Generators().Buy(c.kind, c.slot, true);
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.Reason(), c.reason) << c.name;
        EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), coins) << c.name;
        EXPECT_EQ(Generators().datas.size(), buildings) << c.name;
        bool warned = false;
        for (const auto& line : engine::EngineLog::Last(10))
            warned |= line.level == engine::LogLevel::Warning &&
                      line.text.find("nothing bought") != std::string::npos;
        EXPECT_TRUE(warned) << c.name;
    }
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(Windows().Get<UINotEnoughPopup>()->missing, ItemAmount{})
        << "a refusal of the rules is no shortage";
    EXPECT_EQ(Levels().GetLevelSlotData(1)->buildingDataID, InSlot(1)->ID());
}

TEST_F(Buying, AnUnaffordableKindShowsTheNotEnoughWindowItsPrice) {
    AddKind(kHut, [](GeneratorConfig& c) { c.buyPrices = {Coins(80)}; });
    BuySlot(0);
    EXPECT_FALSE(Generators().Buy(kHut, 0, true));
    auto* popup = Windows().Get<UINotEnoughPopup>();
    ASSERT_NE(popup, nullptr);
    // The window gets the full price of 80 and not the 30 coins that are short.
    EXPECT_EQ(popup->missing, (ItemAmount{kCoins, 80}));
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 50);
    EXPECT_EQ(InSlot(0), nullptr);
    EXPECT_TRUE(Generators().IsNew(kHut));
}

TEST_F(Buying, AFreeKindIsBuiltWithNoneOfItsCurrencyHeld) {
    AddKind(kHut, [](GeneratorConfig& c) { c.buyPrices = {Coins(0), Coins(20)}; });
    BuySlot(0);
    // All coins are spent so that the inventory reports no such item. A price of 0 must still
    // count as affordable then.
    ASSERT_TRUE(Held().Spend(kCoins, 50));
    ASSERT_FALSE(Held().HasItem(kCoins));
    EXPECT_TRUE(Generators().Buy(kHut, 0, true));
    EXPECT_NE(InSlot(0), nullptr);
}

TEST_F(Buying, TheNthBuildingOfAKindCostsTheNthPriceAndTheLastRepeats) {
    AddKind(kHut);                // 10, 20, 30 coins
    Held().AddItem(kCoins, 950);  // 1000
    std::vector<double> paid;
    // The price depends on how many buildings of the kind stand when it is asked for. With 0, 1
    // and 2 standing it is 10, 20 and 30, and from there on the last entry repeats. The loop asks
    // before each purchase, so slot also equals the number standing.
    for (int32_t slot = 0; slot < 5; ++slot) {
        BuySlot(slot);
        EXPECT_DOUBLE_EQ(Generators().configs.at(kHut)->GetBuyPrice().amount,
                         paid.size() < 3 ? 10.0 * (slot + 1) : 30);
        const double before = Held().GetAmount(kCoins);
        ASSERT_TRUE(Generators().Buy(kHut, slot, true));
        paid.push_back(before - Held().GetAmount(kCoins));
    }
    EXPECT_EQ(paid, (std::vector<double>{10, 20, 30, 30, 30}));

    // Down to two buildings: the next one is the third again.
    for (int32_t slot : {2, 3, 4}) Generators().Sell(InSlot(slot)->ID());
    EXPECT_DOUBLE_EQ(Generators().configs.at(kHut)->GetBuyPrice().amount, 30);
    Generators().Sell(InSlot(1)->ID());
    EXPECT_DOUBLE_EQ(Generators().configs.at(kHut)->GetBuyPrice().amount, 20)
        << "after selling one of two, the second price again";
}

TEST_F(Buying, AKindWithoutPricesCostsTenSoftCurrency) {
    GeneratorConfig& kind = AddKind(kHut, [](GeneratorConfig& c) { c.buyPrices.clear(); });
    // An empty price list falls back to a fixed price instead of making the kind free.
    const Price price = kind.GetBuyPrice();
    EXPECT_EQ(price.currency.id, kCoins);
    EXPECT_DOUBLE_EQ(price.amount, 10);
}

using Selling = GeneratorsTestGame;

TEST_F(Selling, TheSlotStaysBoughtAndEmptyAndNothingIsRefunded) {
    AddKind(kHut);
    BuySlot(2);
    ASSERT_TRUE(Generators().Buy(kHut, 2, true));
    // The id is copied out because the record no longer exists after the sale.
    const uint64_t id = InSlot(2)->ID();
    const double coins = Held().GetAmount(kCoins);
    bool existedWhenAnnounced = false;
    // The event is raised before the record is erased, so a listener may still read the building
    // and find it in the manager.
    Subscription watch(Events::OnGeneratorSold, [&](Generator& g) {
        existedWhenAnnounced = g.ID() == id && Generators().datas.count(id) == 1;
    });

    Generators().Sell(id);
    EXPECT_TRUE(existedWhenAnnounced);
    EXPECT_EQ(Generators().datas.count(id), 0u);
    LevelSlotData* slot = Levels().GetLevelSlotData(2);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isBought);
    // Both links in the slot are cleared, while its bought flag stays; that is what lets the
    // purchase at the end succeed.
    EXPECT_EQ(slot->buildingDataID, 0u);
    EXPECT_EQ(slot->buildingTemplateID, 0u);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), coins);
    EXPECT_FALSE(Generators().IsNew(kHut)) << "selling does not make a kind new again";

    ASSERT_TRUE(Generators().Buy(kHut, 2, true)) << "the empty slot takes a new building";
}

TEST_F(Selling, AnUnknownRecordChangesNothing) {
    AddKind(kHut);
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(kHut, 0, true));
    int sold = 0;
    Subscription watch(Events::OnGeneratorSold, [&](Generator&) { ++sold; });
    Generators().Sell(987654321);
    EXPECT_EQ(sold, 0);
    EXPECT_EQ(Generators().datas.size(), 1u);
    EXPECT_NE(InSlot(0), nullptr);
}

TEST_F(Selling, ABuildingOfAnotherIslandClearsItsOwnSlotNotTheLoadedIslandsOne) {
    AddKind(kHut);
    BuySlot(4);
    ASSERT_TRUE(Generators().Buy(kHut, 4, true));
    const uint64_t homeBuilding = InSlot(4)->ID();

    // A building standing in slot 4 of the world map, which is not loaded.
    Generator& away = *Generators().CreateData(kHut, true);
    away.isBought = true;
    away.levelSlotIndex = 4;
    away.mapID = kWorldMap;
    LevelSlotData awaySlot;
    awaySlot.mapID = kWorldMap;
    awaySlot.slotIndex = 4;
    awaySlot.isBought = true;
    awaySlot.buildingDataID = away.ID();
    awaySlot.buildingTemplateID = kHut;
    Levels().levelSlotDatas.push_back(awaySlot);

    Generators().Sell(away.ID());
    // Both slots have index 4, so a lookup by index alone would clear the home building's slot.
    EXPECT_EQ(Levels().GetLevelSlotData(4)->buildingDataID, homeBuilding)
        << "the home slot keeps its building";
    // GetLevelSlotData answers for the loaded island, so the world map's slot is searched for in
    // the full list by map and index.
    for (const auto& slot : Levels().levelSlotDatas) {
        if (slot.mapID == kWorldMap && slot.slotIndex == 4) {
            EXPECT_EQ(slot.buildingDataID, 0u) << "the world map's slot is cleared";
        }
    }
}

using Running = GeneratorsTestGame;

TEST_F(Running, PausingSetsTheFlagAndRaisesBothEvents) {
    AddKind(kHut);
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(kHut, 0, true));
    Generator& hut = *InSlot(0);
    std::vector<std::string> raised;
    // The callbacks note the flag as they see it, which shows that it is already switched when
    // either event arrives.
    Subscription changed(Events::OnGeneratorChanged, [&](Generator& g) {
        raised.push_back(std::string("changed:") + (g.IsPaused ? "paused" : "running"));
    });
    Subscription paused(Events::OnGeneratorPaused, [&](Generator& g) {
        raised.push_back(std::string("paused:") + (g.IsPaused ? "paused" : "running"));
    });
    Generators().Pause(hut.ID(), true);
    EXPECT_TRUE(hut.IsPaused);
    Generators().Pause(hut.ID(), false);
    EXPECT_FALSE(hut.IsPaused);
    Generators().Pause(424242, true);
    // Each switch raises the general event first and the pause event second. The unknown id adds
    // no entry.
    EXPECT_EQ(raised, (std::vector<std::string>{"changed:paused", "paused:paused", "changed:running",
                                                "paused:running"}));
}

TEST_F(Running, MotivatingAgainRestartsTheFullDurationFromNow) {
    UseMainConfig(Price(ConfigRef<ItemConfig>(kGems), 4), 300);
    AddKind(kHut);
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(kHut, 0, true));
    Generator& hut = *InSlot(0);
    int motivated = 0;
    Subscription watch(Events::OnGeneratorMotivated, [&](Generator&) { ++motivated; });

    const int32_t start = Epoch::Timestamp();
    // Without payment the motivation starts and the 10 gems stay.
    Generators().Motivate(hut.ID(), false);
    EXPECT_EQ(hut.motivationEndTimestamp, start + 300);
    EXPECT_TRUE(hut.IsMotivationActive());
    EXPECT_DOUBLE_EQ(Held().GetAmount(kGems), 10);

    game.Engine().Clock().Advance(100);
    Generators().Motivate(hut.ID(), true);
    // The first motivation still had 200 seconds to run. Adding to it would give start + 600,
    // while restarting from the current second gives start + 400.
    EXPECT_EQ(hut.motivationEndTimestamp, start + 100 + 300) << "replaced, not extended";
    EXPECT_DOUBLE_EQ(Held().GetAmount(kGems), 6);
    Generators().Motivate(hut.ID(), true);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kGems), 2);
    EXPECT_EQ(motivated, 3);

    // The refused attempt leaves the end time and the event count alone. As with buying, the
    // window shows the full price of 4 and not the 2 gems that are short.
    Generators().Motivate(hut.ID(), true);  // 2 gems for a price of 4
    EXPECT_EQ(motivated, 3);
    EXPECT_EQ(hut.motivationEndTimestamp, start + 100 + 300);
    EXPECT_EQ(Windows().Get<UINotEnoughPopup>()->missing, (ItemAmount{kGems, 4})) << "told what is missing";
}

TEST_F(Running, AKindIsNewUntilItIsFirstBought) {
    AddKind(kHut);
    EXPECT_TRUE(Generators().IsNew(kHut));
    Generators().MarkAsSeen(kHut);
    // Marking twice must leave a single entry in the seen list, which the count below checks.
    Generators().MarkAsSeen(kHut);
    EXPECT_FALSE(Generators().IsNew(kHut));
    EXPECT_EQ(std::count(Generators().seen.begin(), Generators().seen.end(), kHut), 1);
}

TEST_F(Running, OnlyUnlockedKindsAreOffered) {
    AddKind(kHut);
    AddKind(kHut + 1, [](GeneratorConfig& c) { c.isUnlocked = false; });
    std::vector<uint64_t> offered;
    for (const GeneratorConfig* kind : Generators().GetUnlocked()) offered.push_back(kind->id);
    // The search looks for single ids and not for an exact list, so other unlocked kinds do not
    // disturb the test.
    EXPECT_NE(std::find(offered.begin(), offered.end(), kHut), offered.end());
    EXPECT_EQ(std::find(offered.begin(), offered.end(), kHut + 1), offered.end());
}

// The registries hold the island's objects by record id; the objects themselves are opaque here.
TEST_F(Running, TheRegistriesFollowTheRecordsAndTheLoadedIsland) {
    AddKind(kHut);
    AddKind(kHut + 1);
    BuySlot(0);
    BuySlot(1);
    ASSERT_TRUE(Generators().Buy(kHut, 0, true));
    ASSERT_TRUE(Generators().Buy(kHut + 1, 1, true));
    const uint64_t first = InSlot(0)->ID(), second = InSlot(1)->ID();
    // Four distinct addresses stand in for scene objects. They may be stored and compared but not
    // read through, so a registry that looked inside a registered object would break this test.
    char objects[4] = {};
    auto* componentA = reinterpret_cast<GeneratorComponent*>(&objects[0]);
    auto* componentB = reinterpret_cast<GeneratorComponent*>(&objects[1]);
    auto* slotA = reinterpret_cast<GeneratorSlot*>(&objects[2]);
    auto* slotB = reinterpret_cast<GeneratorSlot*>(&objects[3]);

    // The second building is registered first, so the expected order proves that the list follows
    // registration and not the slots or the purchases.
    Generators().AddComponent(componentB, second);
    Generators().AddComponent(componentA, first);
    Generators().AddComponent(componentB, second);  // registered again: replaces, keeps its place
    EXPECT_EQ(Generators().GetActiveGenerators(), (std::vector<GeneratorComponent*>{componentB, componentA}));
    EXPECT_EQ(Generators().GetComponent(first), componentA);
    EXPECT_EQ(Generators().GetComponent(777), nullptr);

    Generators().AddSlot(slotA, first);
    Generators().AddSlot(slotB, second);
    // The lookup goes from slot index 1 to the record standing there and from that record to its
    // registered object; slot 2 has no building and gives null.
    EXPECT_EQ(Generators().GetGeneratorSlotByIndex(1), slotB);
    EXPECT_EQ(Generators().GetGeneratorSlotByIndex(2), nullptr);
    EXPECT_EQ(Generators().GetGeneratorSlot(first), slotA);
    EXPECT_TRUE(Generators().IsTplBuildOnCurrentMap(kHut));
    EXPECT_TRUE(Generators().configs.at(kHut + 1)->IsBuiltOnCurrentMap());

    // The active list leaves out components whose record is gone, whereas the full list still
    // holds both.
    Generators().Sell(first);
    EXPECT_EQ(Generators().GetActiveGenerators(), std::vector<GeneratorComponent*>{componentB})
        << "a sold building's production object stays registered but is no longer active";
    EXPECT_EQ(Generators().GetAllComponents().size(), 2u);
    EXPECT_FALSE(Generators().IsTplBuildOnCurrentMap(kHut)) << "its record is gone";
    Generators().RemoveSlot(slotA);
    Generators().RemoveSlot(slotB);
    // This record still exists, so a kind counts as built on the map only while it has a record
    // and a registered slot object together.
    EXPECT_FALSE(Generators().IsTplBuildOnCurrentMap(kHut + 1)) << "its object has left the island";
    EXPECT_EQ(Generators().GetGeneratorSlotByIndex(1), nullptr);
    EXPECT_TRUE(Generators().GetAllSlots().empty());
}

constexpr uint64_t kBarrack = 492001;
constexpr uint64_t kSpearman = 492101;

class Barracks : public GeneratorsTestGame {
protected:
    // A barrack of spearmen with `slots` unit slots, training for a minute at 15 coins and 2 gems.
    static GeneratorConfig& AddBarrack(uint64_t id, int slots) {
        return AddKind(id, [&](GeneratorConfig& c) {
            c.isBarrack = true;
            // The unit is named by id, so each test adds the kSpearman kind before it buys a
            // barrack.
            c.producedUnit = ConfigRef<UnitConfig>(kSpearman);
            // One default entry for each slot is enough, since the number of entries decides how
            // many unit slots the barrack gets.
            c.barrackSlotConfigs.resize(static_cast<size_t>(slots));
            c.trainingTimeInSeconds = 60;
            c.trainPrice.items = {{kCoins, 15}, {kGems, 2}};
        });
    }
};

TEST_F(Barracks, TheFirstBarrackStartsWithThreeTrainedUnitsAndLaterOnesWithOne) {
    AddUnitKind(kSpearman);
    AddBarrack(kBarrack, 4);
    for (int32_t slot : {0, 1}) BuySlot(slot);
    ASSERT_TRUE(Generators().Buy(kBarrack, 0, false));
    ASSERT_TRUE(Generators().Buy(kBarrack, 1, false));
    Generator& first = *InSlot(0);
    Generator& second = *InSlot(1);

    EXPECT_TRUE(App::Player->firstBarrackBuilt);
    EXPECT_DOUBLE_EQ(first.producedAmount, 0) << "a barrack produces no goods";
    // The player's first barrack comes with three units and the second with one, which makes the
    // four unit records counted below. The flag on the player marks that the first has been built.
    EXPECT_EQ(first.barracks.GetAllUnits().size(), 3u);
    EXPECT_EQ(first.GetReadyUnitCount(), 3);
    EXPECT_EQ(second.barracks.GetAllUnits().size(), 1u);
    // The single unit goes into slot 0, and the other slots hold 0, the mark for an empty slot.
    EXPECT_NE(second.barracks.units.at(0), 0u);
    EXPECT_EQ(second.barracks.units.at(1), 0u);
    EXPECT_EQ(second.barracks.units.size(), 4u) << "every slot of the kind has an entry";
    EXPECT_EQ(App::Player->units.datas.size(), 4u);
    EXPECT_EQ(first.GetCurrentlyTrainedUnit(), nullptr);

    // A dead unit keeps its slot: it moves from the ready count to the dead count, 3 to 2 and 0 to
    // 1.
    first.barracks.GetUnit(1)->isDead = true;
    EXPECT_EQ(first.GetDeadUnitCount(), 1);
    EXPECT_EQ(first.GetReadyUnitCount(), 2);

    Generators().Sell(first.ID());
    // Of the 4 units, the 3 in the sold barrack go, the dead one included, and the second barrack
    // keeps its own.
    EXPECT_EQ(App::Player->units.datas.size(), 1u) << "selling a barrack deletes its units";
}

TEST_F(Barracks, TrainingIsPaidInFullAndNeverForASlotTheBarrackLacks) {
    AddUnitKind(kSpearman);
    AddBarrack(kBarrack, 3);
    BuySlot(0);
    ASSERT_TRUE(Generators().Buy(kBarrack, 0, false));  // units in slots 0, 1, 2
    Generator& barrack = *InSlot(0);
    std::vector<uint64_t> status;
    Subscription watch(Events::OnUnitStatusChanged, [&](uint64_t id) { status.push_back(id); });

    barrack.barracks.TrainNewUnit(0, true, false);
    EXPECT_TRUE(status.empty()) << "the slot holds a unit";
    // The slots are numbered 0 to 2, so 3 is the first one outside. The check has to come before
    // the payment, or the coins would be gone with no unit to show for them.
    barrack.barracks.TrainNewUnit(3, true, false);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 50) << "no payment for a slot the barrack lacks";
    EXPECT_TRUE(status.empty());

    // A unit dies and leaves its slot empty.
    App::Player->units.Remove(barrack.barracks.units.at(2));
    barrack.barracks.units[2] = 0;
    ASSERT_TRUE(Held().Spend(kGems, 9));  // 1 gem of the 2 needed
    barrack.barracks.TrainNewUnit(2, true, false);
    EXPECT_EQ(barrack.barracks.units.at(2), 0u);
    // The 50 coins would cover the 15, but the gems do not, so all parts of the price are checked
    // before the first is taken.
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 50) << "a price held only in part is not taken in part";
    EXPECT_DOUBLE_EQ(Held().GetAmount(kGems), 1);

    Held().AddItem(kGems, 1);
    const int32_t now = Epoch::Timestamp();
    barrack.barracks.TrainNewUnit(2, true, false);
    ASSERT_NE(barrack.barracks.units.at(2), 0u);
    // The full price is taken once: 50 - 15 = 35 coins and 2 - 2 = 0 gems.
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 35);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kGems), 0);
    UnitData* trainee = barrack.barracks.GetUnit(2);
    EXPECT_EQ(trainee->trainEndTimestamp, now + 60);
    EXPECT_EQ(barrack.GetCurrentlyTrainedUnit(), trainee);
    // The trainee fills slot 2 but is not ready before its training ends, so the units in slots 0
    // and 1 are the ones counted.
    EXPECT_EQ(barrack.GetReadyUnitCount(), 2);
    // Listeners get the same id twice for one new unit, so they must cope with a repeated call.
    EXPECT_EQ(status, (std::vector<uint64_t>{trainee->ID(), trainee->ID()}))
        << "the unit manager and the slot both announce the new unit";
}

}  // namespace
}  // namespace archipel::generators_test
