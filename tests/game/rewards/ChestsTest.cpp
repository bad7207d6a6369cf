/*
 * Checks the chests from their rules up to their windows: free timers, payment, weighted loot,
 * granting, tutorial locks and the countdown on a slot. The rule tests call ChestManager directly
 * and read the chest's record and the inventory, while the window tests press buttons on the popup
 * or the slot and then look at the same records. Player, configurations, clock and initial
 * tutorial are shared state that tests change in place, so the order of steps inside a test
 * matters: a chest starts out free, and the free opening has to be used before payment can be
 * seen.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/MRnd.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemReward.h"
#include "core/items/LootTable.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/rewards/ChestManager.h"
#include "game/rewards/UIChestComponent.h"
#include "game/rewards/UIChestPopup.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/TestHost.h"

namespace archipel::chests_test {

constexpr uint64_t kGems = 100002;
constexpr uint64_t kWorkerChest = 255001;   // free every 6 h, 1 worker key or 20 gems
constexpr uint64_t kManagerChest = 255002;  // free every 24 h, 1 manager key or 80 gems
constexpr uint64_t kWorkerKey = 130001;
// The configuration with this id is added by the fixture when a test first asks for a tutorial
// step.
constexpr uint64_t kTutorialID = 999001;

std::unique_ptr<Reward> Coins(double amount) {
    auto reward = std::make_unique<ItemReward>();
    reward->item = ConfigRef<ItemConfig>(100001);
    reward->amount = amount;
    return reward;
}

// Takes over the reward. `chance` is a weight relative to the other entries of the table, not a
// percentage.
LootTableEntry Entry(std::unique_ptr<Reward> reward, float chance) {
    LootTableEntry entry;
    entry.reward = Poly<Reward>(std::move(reward));
    entry.chance = chance;
    return entry;
}

// The shipped game on a frozen clock with both chest kinds; a helper puts the initial tutorial at
// a given step.
class Chests : public ::testing::Test {
protected:
    testing::TestGame game;

    // The initial tutorial is static and points at a configuration in the registry. TearDown runs
    // before the fixture's members are destroyed, so the pointer is cleared while the game still
    // exists.
    void TearDown() override { TutorialHelper::SetInitialTut(nullptr); }
    static ChestManager& Manager() { return App::Player->chests; }
    // `at` throws for an unknown id, so a test cannot create a record by accident. The reference
    // shows later changes, so tests take it once and read it again after each opening.
    static ChestData& Record(uint64_t id) { return Manager().datas.at(id); }
    // Gives the registry's own configuration, not a copy, so a change made through it is what the
    // manager sees.
    static ChestConfig& Kind(uint64_t id) { return *MasterConfig::Current()->Get<ChestConfig>(id); }
    static double Held(uint64_t item) { return App::Player->inventory.GetAmount(item); }
    void SetClock(int64_t unix) { game.Engine().Clock().Set(static_cast<double>(unix)); }
    // The initial tutorial, running at `step`.
    void TutorialAt(int32_t step) {
        auto* registry = MasterConfig::Current();
        // A test may call this several times with different steps; the configuration is added the
        // first time and then reused.
        if (!registry->Get<TutorialConfig>(kTutorialID)) {
            auto config = std::make_unique<TutorialConfig>();
            config->id = kTutorialID;
            config->name = "test_initial";
            config->isEnabled = true;
            ASSERT_FALSE(registry->Add(std::move(config)).has_value());
        }
        auto* data = App::Player->tutorial.GetDataByTemplateID(kTutorialID, true);
        ASSERT_NE(data, nullptr);
        data->index = step;
        // Cleared together with setting the step, because the tutorial has to count as still
        // running there.
        data->isCompleted = false;
        TutorialHelper::SetInitialTut(registry->Get<TutorialConfig>(kTutorialID));
    }
};

TEST_F(Chests, AFreeChestIsFreeAgainAfterExactlyItsHours) {
    const int64_t t = Epoch::Timestamp();
    ChestData& chest = Record(kWorkerChest);
    ASSERT_TRUE(chest.IsFree()) << "never opened: free";
    // Three keys are held, so a free opening that wrongly took payment would show in the count.
    App::Player->inventory.AddItem(kWorkerKey, 3);
    const double gems = Held(kGems);
    ASSERT_TRUE(Manager().Open(kWorkerChest, true));
    // The next free time is the opening time plus 6 * 3600 = 21600 s.
    EXPECT_EQ(chest.nextFreeTimestamp, t + 21600);
    EXPECT_EQ(chest.lastOpenedTimestamp, t);
    EXPECT_EQ(Held(kWorkerKey), 3) << "a free opening spends no key";
    EXPECT_EQ(Held(kGems), gems);

    // One second before the end the chest still costs; at exactly 21600 s it is free, so the limit
    // itself belongs to the free side.
    SetClock(t + 21599);
    EXPECT_FALSE(chest.IsFree());
    EXPECT_EQ(chest.FreeInSeconds(), 1);
    SetClock(t + 21600);
    EXPECT_TRUE(chest.IsFree());
    EXPECT_EQ(chest.FreeInSeconds(), 0);
}

TEST_F(Chests, PaymentTakesTheKeyWhileOneIsHeldElseTheCurrencyAndARefusalChangesNothing) {
    ChestData& chest = Record(kWorkerChest);
    ASSERT_TRUE(Manager().Open(kWorkerChest, true));  // the free opening
    const int64_t nextFree = chest.nextFreeTimestamp;
    // Without gems and keys neither way of paying is left, so the next opening has to be refused.
    App::Player->inventory.SetAmount(kGems, 0);

    int opened = 0;
    // Subscribed after the free opening, so that one is not counted. The object holds the
    // subscription for the rest of the test.
    Subscription counting(Events::OnChestOpened, [&](ChestData& data) {
        EXPECT_EQ(data.ID(), kWorkerChest);
        ++opened;
    });
    EXPECT_FALSE(chest.CanBeOpened(false));
    EXPECT_FALSE(Manager().Open(kWorkerChest, true)) << "no key, no gems";
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(chest.nextFreeTimestamp, nextFree);

    // Half a key counts as holding one, but the key price asks for a whole one.
    // Half a key can only come from a save: additions are whole.
    App::Player->inventory.AddItem(kWorkerKey, 1);
    // Written straight into the stored item, because AddItem would not give a fraction.
    App::Player->inventory.items.at(kWorkerKey).amount = 0.5;
    EXPECT_TRUE(chest.PlayerHasKey());
    EXPECT_TRUE(chest.CanBeOpened(false));
    // Having a key and paying with it are separate checks: 0.5 passes the first and fails the
    // price of 1, and the refused payment leaves the half key in place.
    EXPECT_FALSE(Manager().Open(kWorkerChest, true));
    EXPECT_EQ(Held(kWorkerKey), 0.5);

    App::Player->inventory.SetAmount(kWorkerKey, 2);
    App::Player->inventory.AddItem(kGems, 100);
    // Both kinds of payment are available here, 2 keys and 100 gems, so what remains shows which
    // one is taken first.
    ASSERT_TRUE(Manager().Open(kWorkerChest, true));
    EXPECT_EQ(Held(kWorkerKey), 1);
    EXPECT_EQ(Held(kGems), 100) << "the key is used before the currency";
    EXPECT_EQ(chest.nextFreeTimestamp, nextFree) << "a paid opening leaves the free timer";

    App::Player->inventory.SetAmount(kWorkerKey, 0);
    // With no key left the price is 20 gems, so 100 becomes 80.
    ASSERT_TRUE(Manager().Open(kWorkerChest, true));
    EXPECT_EQ(Held(kGems), 80);
    // The two paid openings are counted; the refused ones raised no event, and the opening without
    // payment comes later.
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(Manager().Open(kWorkerChest, false)) << "without pay nothing is asked";
    EXPECT_EQ(Held(kGems), 80);
    EXPECT_FALSE(Manager().Open(424242, true)) << "unknown chest";
}

TEST_F(Chests, AChestThatIsNeverFreeAlwaysCosts) {
    Kind(kManagerChest).canBeFree = false;
    ChestData& chest = Record(kManagerChest);
    EXPECT_FALSE(chest.IsFree());
    // The untouched worker chest may be free, so the manager's answer can rightly be true. The
    // check fails only if some chest is reported free while the worker chest is not.
    EXPECT_FALSE(Manager().IsAnyChestFree() && !Record(kWorkerChest).IsFree());
    App::Player->inventory.SetAmount(kGems, 100);
    ASSERT_TRUE(Manager().Open(kManagerChest, true));
    // No key is held, so the price of 80 gems is taken from 100.
    EXPECT_EQ(Held(kGems), 20);
    EXPECT_EQ(chest.nextFreeTimestamp, 0) << "no free timer to restart";
    EXPECT_EQ(Manager().GetDataByType(ChestType::Manager), &chest);
    EXPECT_EQ(Manager().GetDataByType(ChestType::Worker), &Record(kWorkerChest));
}

TEST(LootTablePick, WeightsOneOneTwoDrawTheThirdHalfTheTimeAndEmptyTablesNothing) {
    LootTable table;
    table.entries.push_back(Entry(Coins(1), 1.f));
    table.entries.push_back(Entry(Coins(2), 1.f));
    table.entries.push_back(Entry(Coins(3), 2.f));
    std::vector<int> counts(3, 0);
    // With 20000 draws the standard deviation of a share near one half is about 0.0035, so the
    // tolerance of 0.02 is more than five times that and chance failures are very rare.
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const Reward* picked = table.Pick();
        ASSERT_NE(picked, nullptr);
        // Pick returns a pointer to the table's own reward, so comparing addresses tells which
        // entry was drawn.
        for (size_t k = 0; k < 3; ++k)
            if (picked == table.entries[k].reward.get()) ++counts[k];
    }
    EXPECT_NEAR(counts[2] / static_cast<double>(draws), 0.5, 0.02);
    EXPECT_NEAR(counts[0] / static_cast<double>(draws), 0.25, 0.02);
    EXPECT_EQ(LootTable{}.Pick(), nullptr);

    // The entry with weight 0 stands last, where a draw that ran past the end of the weights would
    // land; it must still not be chosen.
    LootTable zeroAfterPositive;
    zeroAfterPositive.entries.push_back(Entry(Coins(1), 5.f));
    zeroAfterPositive.entries.push_back(Entry(Coins(2), 0.f));
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(zeroAfterPositive.Pick(), zeroAfterPositive.entries[0].reward.get());
}

TEST_F(Chests, OpeningGrantsExactlyWhatItShowsAndAnEmptyTableLeavesAnEmptyPlace) {
    auto& config = Kind(kWorkerChest);
    // Slot two is left without entries, so place 1 of the result must be empty while its
    // neighbours are filled.
    config.rewardSlot_two.entries.clear();
    // A wide random range: a second draw would almost never match the first.
    config.rewardSlot_one.entries.clear();
    auto random = std::make_unique<ItemReward>();
    random->item = ConfigRef<ItemConfig>(100001);
    random->amountType = ItemReward::AmountType::Random;
    random->amountMin = 1;
    random->amountMax = 1'000'000;
    config.rewardSlot_one.entries.push_back(Entry(std::move(random), 1.f));
    const double coins = Held(100001);
    auto granted = Manager().OpenAndGrant(kWorkerChest, true);
    ASSERT_TRUE(granted);
    ASSERT_TRUE((*granted)[0]);
    EXPECT_FALSE((*granted)[1]) << "the empty table gave nothing";
    EXPECT_TRUE((*granted)[2]);
    // Casting the address gives null for another reward type, which the next check reports, where
    // casting a reference would throw.
    auto* shown = dynamic_cast<ItemReward*>(&(*granted)[0]->Get());
    ASSERT_NE(shown, nullptr);
    // The random range has been settled to one amount before granting; if it were still Random,
    // the window and the inventory could each draw their own number.
    EXPECT_EQ(shown->amountType, ItemReward::AmountType::Constant);
    // The player may already own coins, so the gain is compared, not the total.
    EXPECT_EQ(Held(100001) - coins, shown->amount) << "granted what is shown";
}

TEST_F(Chests, TheOpenButtonsWaitForTheirTutorialStepsAndTheWindowShowsTheOpening) {
    // Tutorials are off in test games unless a test runs one.
    struct RunTutorials {
        // The flag is static, so the constructor and destructor wrap it: it is turned off again
        // even when a failed ASSERT leaves the test early.
        RunTutorials() { TutorialManager::runTutorials = true; }
        ~RunTutorials() { TutorialManager::runTutorials = false; }
    } runTutorials;
    // The steps lie on both sides of the limits: at 19 the worker button is locked, at 20 it opens
    // while the manager's stays locked, and at 34 the manager's is open.
    TutorialAt(19);
    EXPECT_FALSE(ChestManager::IsOpenButtonUnlocked(ChestType::Worker));
    auto refused = UIChestPopup::OpenChest(kWorkerChest);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("tutorial"), std::string::npos) << refused.Reason();
    EXPECT_TRUE(Record(kWorkerChest).IsFree()) << "nothing opened";

    TutorialAt(20);
    EXPECT_TRUE(ChestManager::IsOpenButtonUnlocked(ChestType::Worker));
    EXPECT_FALSE(ChestManager::IsOpenButtonUnlocked(ChestType::Manager));
    TutorialAt(34);
    EXPECT_TRUE(ChestManager::IsOpenButtonUnlocked(ChestType::Manager));

    auto* windows = WindowManager::Instance();
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(windows->Open(WindowID::ChestPopup));
    // Opening a window takes some frames, so the popup is read after they have run.
    game.Frames(30);
    auto* popup = windows->Get<UIChestPopup>();
    ASSERT_NE(popup, nullptr);
    WindowDisplay list = popup->Display();
    EXPECT_EQ(list.layout, WindowLayout::Chest);
    ASSERT_EQ(list.sections.size(), 1u);
    // One row for each of the two chest kinds.
    ASSERT_EQ(list.sections[0].rows.size(), 2u);
    const DisplayButton* open = list.FindButton("Open", "worker_chest");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->label, "Open Free");

    const auto pressed = popup->Press("Open", {"worker_chest"});
    ASSERT_TRUE(pressed.Ok()) << pressed.message;
    EXPECT_TRUE(popup->Opened());
    // The rewards fly out over several frames; by now every row must have reached its full
    // progress of 1.
    game.Frames(120);
    WindowDisplay opened = popup->Display();
    ASSERT_EQ(opened.sections.size(), 1u);
    // The list of chests has given way to the opened chest, with one row for each of its three
    // reward slots.
    ASSERT_EQ(opened.sections[0].rows.size(), 3u);
    for (const auto& row : opened.sections[0].rows) {
        EXPECT_NE(row.itemID, 0u);
        ASSERT_TRUE(row.progress.has_value());
        EXPECT_FLOAT_EQ(*row.progress, 1.f) << "flown out";
    }
    ASSERT_TRUE(popup->Press("Back").Ok());
    const auto slot = UIChestComponent::SlotOf(Record(kWorkerChest));
    EXPECT_FALSE(slot.free);
    // Searching backwards from position 0 can match just at the start, so a result of 0 means that
    // the text begins with this prefix.
    EXPECT_EQ(slot.freeIn.rfind("Free in: ", 0), 0u) << slot.freeIn;
    EXPECT_NE(slot.button.find("20"), std::string::npos) << "the gem price: " << slot.button;
    App::Player->inventory.AddItem(kWorkerKey, 1);
    // As soon as a key is held, the button shows a sprite tag, in line with the key being spent
    // before gems.
    EXPECT_NE(UIChestComponent::SlotOf(Record(kWorkerChest)).button.find("<sprite=11>"), std::string::npos);
}

TEST_F(Chests, AnUnknownChestInThePopupLogsAndCloses) {
    auto* windows = WindowManager::Instance();
    ASSERT_TRUE(windows->Open(WindowID::ChestPopup));
    game.Frames(30);
    auto* popup = windows->Get<UIChestPopup>();
    // The id is accepted at first; within the next frames the popup finds no such chest, closes
    // itself and resets its id to 0.
    popup->Set(12345);
    game.Frames(30);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(popup->ChestID(), 0u);
    EXPECT_FALSE(UIChestPopup::OpenChest(12345));
}

TEST_F(Chests, ASlotCountsDownEverySecondAndItsButtonOpensTheChestOrTheNotEnoughPopup) {
    // Builds the slot from the JSON form of an object. The component is picked by its type name,
    // and 255001 is the id of the worker chest.
    auto& object = game.Engine().Instantiate(nlohmann::json::parse(
        R"({"name": "WorkerSlot", "components": [{"type": "UIChestComponent", "config": 255001}]})"));
    auto& slot = *object.GetComponent<UIChestComponent>();
    EXPECT_TRUE(slot.shown.free);
    EXPECT_EQ(slot.shown.button, "Open Free");
    // The chest is still free here, so one click opens it and brings up the popup with the result.
    ASSERT_TRUE(slot.OnClickOpen());
    game.Frames(30);
    auto* windows = WindowManager::Instance();
    auto* popup = windows->Get<UIChestPopup>();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->Opened());
    // Closed before time moves on, so the later check that the popup is not open really tests the
    // refused click.
    windows->Close(*popup);
    game.Frames(30);

    // Every second the slot reads the clock again.
    game.Engine().Advance(2.0);
    EXPECT_FALSE(slot.shown.free);
    EXPECT_EQ(slot.shown.freeIn.rfind("Free in: ", 0), 0u) << slot.shown.freeIn;
    const std::string before = slot.shown.freeIn;
    // More than a minute passes, so the text has to change even if it shows no seconds.
    game.Engine().Advance(61.0);
    EXPECT_NE(slot.shown.freeIn, before) << "counts down";

    // The free opening is used and no key is held, so without gems the click cannot pay: it
    // returns false and opens the other popup.
    App::Player->inventory.SetAmount(kGems, 0);
    EXPECT_FALSE(slot.OnClickOpen());
    game.Frames(30);
    auto* notEnough = windows->Get<UINotEnoughPopup>();
    ASSERT_NE(notEnough, nullptr);
    EXPECT_TRUE(notEnough->IsOpen()) << "the not-enough popup for the gem price";
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(Chests, ASavedFreeTimeBeyondOnePeriodIsBroughtBackToOnePeriod) {
    const int64_t now = Epoch::Timestamp();
    struct Case {
        int64_t saved, expected;
    };
    // The period is 21600 s. Ten periods ahead is cut to one, exactly one period and 5 s ahead
    // stay as they are, and 0, a chest not opened yet, stays 0 and so free. INT64_MAX checks that
    // the comparison does not overflow on an extreme saved value.
    for (const Case c : {Case{now + 10 * 21600, now + 21600}, Case{now + 21600, now + 21600},
                         Case{now + 5, now + 5}, Case{0, 0}, Case{INT64_MAX, now + 21600}}) {
        ChestData& chest = Record(kWorkerChest);
        chest.nextFreeTimestamp = c.saved;
        // Called directly on the record, so the correction can be checked without writing and
        // loading a save.
        Manager().OnDataPrepared(chest);
        EXPECT_EQ(chest.nextFreeTimestamp, c.expected) << c.saved;
    }
}

}  // namespace archipel::chests_test
