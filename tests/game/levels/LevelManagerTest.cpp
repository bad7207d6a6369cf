/*
 * Checks how `LevelManager` prices and sells island slots, loads one island scene at a time,
 * unlocks islands and answers the production's questions about slots. Slot records carry the
 * island's id beside the index, so equal indices on two islands stay apart, while calls such as
 * `IsSlotBought` and `BuyLevelSlot` act on the loaded island. Pricing and the slot lookup are
 * tested on plain objects; the rest runs in a booted `TestGame`, where coroutines such as
 * `LoadLevel` need frames stepped to finish.
 */
#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/LevelTemplate.h"
#include "core/configs/LevelsConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "engine/Routine.h"
#include "game/levels/LevelManager.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace level_manager_test {

using namespace content_ids;

// Builds a template in memory with all prices in coins, so the price rule is tested apart from the
// shipped islands.
LevelTemplate Island(std::vector<double> prices, float factor) {
    LevelTemplate t;
    t.id = 1;
    for (double p : prices) t.slotPrices.push_back(Price(ConfigRef<ItemConfig>(kCoins), p));
    t.slotPriceMlt = factor;
    return t;
}

TEST(SlotPrice, FollowsTheListThenGrowsWithTheFactor) {
    struct Case {
        std::vector<double> prices;
        float factor;
        std::vector<double> expected;  // the 1st, 2nd ... slot
    };
    // Past the end of the list the price is last price x factor x slots already bought. In the
    // first row the 4th slot costs 600 x 1.5 x 3 = 2700 and the 5th 600 x 1.5 x 4 = 3600, so the
    // price jumps where the list ends.
    const Case cases[] = {
        {{100, 250, 600}, 1.5f, {100, 250, 600, 2700, 3600, 4500}},
        {{100, 200}, 2.f, {100, 200, 800, 1200}},
        {{50}, 1.f, {50, 50, 100, 150}},
    };
    for (const auto& c : cases) {
        const auto island = Island(c.prices, c.factor);
        LevelData data;
        for (size_t n = 0; n < c.expected.size(); ++n) {
            // The price depends on how many slots were bought before, so a count of 0 gives the
            // price of the first slot.
            data.slotBoughtCount = static_cast<int32_t>(n);
            EXPECT_DOUBLE_EQ(data.GetSlotPrice(island).amount, c.expected[n]) << "slot " << n + 1;
            EXPECT_EQ(data.GetSlotPrice(island).currency.id, kCoins);
        }
    }
}

class LevelsInGame : public ::testing::Test {
protected:
    testing::TestGame game;
    LevelManager& levels() { return App::Player->levels; }
    // Runs a routine on the level manager to its end, stepping frames.
    void RunToEnd(engine::Routine routine) {
        bool done = false;
        // The lambda captures nothing and takes the routine as a parameter, since parameters are
        // kept in the coroutine's own frame while captures would stay in the lambda object.
        auto wrapper = [](engine::Routine r, bool& flag) -> engine::Routine {
            co_await std::move(r);
            flag = true;
        };
        App::Instance()->StartRoutine(wrapper(std::move(routine), done));
        // The limit turns a routine that never ends into a failed assertion instead of a hanging
        // test.
        for (int i = 0; i < 120 && !done; ++i) game.Frames(1);
        ASSERT_TRUE(done);
    }
};

// The test steps no frames itself: the boot is already complete once the `TestGame` is
// constructed.
TEST_F(LevelsInGame, TheBootEndsOnTheHomeIslandWithInputUnblocked) {
    ASSERT_NE(levels().CurrentLevelTemplate(), nullptr);
    EXPECT_EQ(levels().CurrentLevelTemplate()->id, kHome);
    EXPECT_EQ(levels().LoadedScene(), "HomeIsland");
    EXPECT_EQ(levels().lastPlayedLevelTplID, kHome);
    EXPECT_TRUE(game.Engine().EventSystem()->enabled);
    EXPECT_EQ(LevelManager::SlotComponents().size(), 16u);
    EXPECT_TRUE(levels().IsLevelUnlocked(kHome));
    EXPECT_TRUE(levels().IsLevelUnlocked(kWorldMap));
    EXPECT_FALSE(levels().IsLevelUnlocked(300003));
    EXPECT_EQ(levels().GetLevelTemplateIndex(kWorldMap), 1);
    // An id without a template gives -1, so callers must check before using the result as an
    // index.
    EXPECT_EQ(levels().GetLevelTemplateIndex(999), -1);
}

TEST_F(LevelsInGame, BuyingSlotsPaysTheNextPriceAndRaisesTheEvent) {
    // Slots 1 and 2 come with the island, free and outside the price sequence.
    EXPECT_TRUE(levels().IsSlotBought(1));
    EXPECT_TRUE(levels().IsSlotBought(2));
    EXPECT_EQ(levels().CurrentLevelData()->slotBoughtCount, 0);
    std::vector<int32_t> bought;
    Events::OnLevelSlotBought.Subscribe([&](int32_t i) { bought.push_back(i); });
    App::Player->inventory.AddItem(kCoins, 1000);  // 1050 in all
    // Prices follow the order of buying, not the slot index: slot 0 costs the first price, 100,
    // and slot 3 the second, 250.
    EXPECT_TRUE(levels().BuyLevelSlot(0, true));
    EXPECT_TRUE(levels().BuyLevelSlot(3, true));
    EXPECT_DOUBLE_EQ(App::Player->inventory.GetAmount(kCoins), 1050 - 100 - 250);
    EXPECT_DOUBLE_EQ(levels().GetSlotPrice().amount, 600);
    EXPECT_FALSE(levels().BuyLevelSlot(3, true)) << "already bought";
    EXPECT_FALSE(levels().BuyLevelSlot(3, false)) << "already bought, even without paying";
    EXPECT_FALSE(levels().BuyLevelSlot(1, false)) << "a starting slot is bought already";
    EXPECT_TRUE(levels().BuyLevelSlot(4, true));
    // Slot 4 took 600 of the 700 coins left, and the price has moved on to 1200. The refusal names
    // both amounts and takes nothing.
    const ActionResult dear = levels().BuyLevelSlot(5, true);
    EXPECT_FALSE(dear) << "1200 is more than the 100 left";
    EXPECT_NE(dear.Reason().find("100 held, 1200 needed"), std::string::npos) << dear.Reason();
    EXPECT_EQ(levels().BuyLevelSlot(3, false).Reason(), "slot 3 is bought already");
    EXPECT_DOUBLE_EQ(App::Player->inventory.GetAmount(kCoins), 100);
    // Refused purchases raise no event and do not advance the count, so both show just the three
    // that succeeded.
    EXPECT_EQ(bought, (std::vector<int32_t>{0, 3, 4}));
    EXPECT_EQ(levels().CurrentLevelData()->slotBoughtCount, 3);
    EXPECT_TRUE(levels().IsSlotBought(4));
    ASSERT_NE(levels().GetLevelSlotData(4), nullptr);
    EXPECT_EQ(levels().GetLevelSlotData(4)->mapID, kHome);
    EXPECT_FALSE(levels().GetLevelSlotData(4)->IsBuildingAssigned());
}

TEST_F(LevelsInGame, SlotIndicesOfTwoIslandsAreIndependent) {
    EXPECT_TRUE(levels().BuyLevelSlot(0, false));
    const size_t homeRecords = levels().levelSlotDatas.size();
    RunToEnd(levels().LoadLevel(kWorldMap));
    EXPECT_EQ(levels().LoadedScene(), "WorldMap");
    EXPECT_EQ(game.Engine().GetScene("HomeIsland"), nullptr) << "one island scene at a time";
    // The same index was bought on the home island, but the question is answered for the island
    // now loaded.
    EXPECT_FALSE(levels().IsSlotBought(0));
    EXPECT_TRUE(levels().BuyLevelSlot(0, false));
    // One record more, for the slot just bought: loading the world map added none of its own.
    EXPECT_EQ(levels().levelSlotDatas.size(), homeRecords + 1);
    RunToEnd(levels().LoadLevel(kHome));
    EXPECT_TRUE(levels().IsSlotBought(0));
    EXPECT_EQ(levels().levelSlotDatas.size(), homeRecords + 1) << "starting slots are granted once";
}

// What the production sees of the slots (IslandSlots): the first record of an island's slot
// answers; another island's record with the same index, an unbought one or island 0 does not.
TEST(IslandSlotsOfTheLevels, AnswerForTheIslandAndSlotAsked) {
    LevelManager levels;
    // The fields are island, slot index, bought, building record id and building template id. The
    // world map's slot 2 comes before the home island's, so a lookup by index alone would return
    // the wrong record.
    levels.levelSlotDatas = {{kWorldMap, 2, true, 70, 7}, {kHome, 2, false, 0, 0}, {kHome, 3, true, 0, 0}};
    const IslandSlots& slots = levels;
    EXPECT_EQ(slots.LoadedIsland(), 0u) << "no island is loaded";
    EXPECT_TRUE(slots.SlotBought(kWorldMap, 2));
    EXPECT_FALSE(slots.SlotBought(kHome, 2)) << "not bought on this island";
    EXPECT_FALSE(slots.SlotBought(kHome, 4)) << "no record";
    EXPECT_EQ(slots.SlotBuilding(kWorldMap, 2), 70u);
    EXPECT_EQ(slots.SlotBuilding(kHome, 2), 0u);

    levels.SetSlotBuilding(kHome, 3, 90, 9);
    EXPECT_EQ(levels.levelSlotDatas[2].buildingDataID, 90u);
    EXPECT_EQ(levels.levelSlotDatas[2].buildingTemplateID, 9u);
    EXPECT_EQ(levels.levelSlotDatas[0].buildingDataID, 70u) << "the other island keeps its building";
    // Slot 5 has no record and island 0 matches none, so both calls change nothing.
    levels.SetSlotBuilding(kHome, 5, 91, 9);
    levels.SetSlotBuilding(0, 2, 92, 9);
    EXPECT_EQ(levels.levelSlotDatas.size(), 3u) << "no record is made for a slot without one";
    // A building id of 0 means an empty slot, so the same call that assigns a building also clears
    // it.
    levels.SetSlotBuilding(kWorldMap, 2, 0, 0);
    EXPECT_FALSE(levels.levelSlotDatas[0].IsBuildingAssigned());
    EXPECT_EQ(levels.levelSlotDatas[0].buildingTemplateID, 0u);
}

// Callers can rely on the callback even when there is nothing to load, but `OnLevelLoaded` stays
// silent.
TEST_F(LevelsInGame, LoadingTheLevelAlreadyLoadedOnlyCallsBack) {
    int loaded = 0, completed = 0;
    Events::OnLevelLoaded.Subscribe([&] { ++loaded; });
    RunToEnd(levels().LoadLevel(kHome, [&] { ++completed; }));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loaded, 0);
}

TEST_F(LevelsInGame, UnlockAddsARecordOnceAndUnlocksALockedOneInPlace) {
    std::vector<uint64_t> unlocked;
    Events::OnLevelUnlocked.Subscribe([&](uint64_t id) { unlocked.push_back(id); });
    // Already unlocked, so the call returns false and raises no event; the final check would
    // otherwise list the home island too.
    EXPECT_FALSE(levels().Unlock(kHome));
    // A new `LevelData` starts locked. Adding it by hand creates the case where a record exists
    // before the unlock, which must flip that record rather than append a second one.
    LevelData locked;
    locked.SetID(300003);
    levels().levelDatas.push_back(locked);
    EXPECT_FALSE(levels().IsLevelUnlocked(300003));
    EXPECT_TRUE(levels().Unlock(300003));
    EXPECT_TRUE(levels().IsLevelUnlocked(300003));
    int records = 0;
    for (auto& d : levels().levelDatas) records += d.ID() == 300003;
    EXPECT_EQ(records, 1) << "no duplicate record";
    EXPECT_EQ(unlocked, std::vector<uint64_t>{300003});
}

TEST(Levels, AFreshSaveUnlocksStartingIslandsOnceAndReportsEach) {
    testing::TempFolder folder;
    {
        testing::TestGame game(folder.Path());
        auto& analytics = static_cast<engine::LocalAnalytics&>(*game.Engine().Services().analytics);
        int mapEvents = 0;
        for (auto& e : analytics.Events()) mapEvents += e["event"] == "map_unlocked";
        EXPECT_EQ(mapEvents, 2);
        EXPECT_EQ(App::Player->levels.levelDatas.size(), 2u);
        // Quits and leaves the scope before the second game opens the same folder, so that one
        // starts from what this run left there.
        game.Engine().Quit();
    }
    testing::TestGame again(folder.Path());
    auto& analytics = static_cast<engine::LocalAnalytics&>(*again.Engine().Services().analytics);
    // The islands were unlocked in the first run, so a second start must neither report them again
    // nor add records.
    for (auto& e : analytics.Events()) EXPECT_NE(e["event"], "map_unlocked");
    EXPECT_EQ(App::Player->levels.levelDatas.size(), 2u);
}

}  // namespace
}  // namespace archipel
