/*
 * Tests the rules of voyages, ships and the dock on the full game with a clock the test controls:
 * starting, skipping, claiming, daily and paid resets, the level and tutorial gates, and loading a
 * save. A voyage goes from NotStarted through InProgress and ReadyForClaim to Completed and back,
 * and a running one ends only at the manager's next check, so tests let time pass before they read
 * the new state. Voyage and ship records hold each other's ID and have to be bound and freed
 * together. Several tests write to configs or balance values first, to fix the numbers they
 * expect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/WindowManager.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/TestHost.h"

namespace archipel::expeditions_test {
namespace {

constexpr uint64_t kCoins = 100001;
constexpr uint64_t kGems = 100002;
constexpr uint64_t kSloop = 240001;
constexpr uint64_t kCutter = 240002;
constexpr uint64_t kFirstVoyage = 241001;  // 60 s, tutorial, 60 coins + 20 exp, 10 dock exp
constexpr uint64_t kReefFishing = 241002;  // 120 s
constexpr uint64_t kGullRock = 241004;     // levels 2..8, grants a cutter

// The shipped game on a frozen clock: a new player owns the sloop (10 crew) and has 10 crew.
class Expeditions : public ::testing::Test {
protected:
    testing::TestGame game;

    // The initial tutorial's record, put back at a step (it starts completed in tests).
    static void InitialTutorialAt(int32_t index) {
        TutorialManager::runTutorials = true;
        const TutorialConfig* initial = TutorialHelper::InitialTut();
        // A fatal assertion leaves only the function it stands in, which has to return void; the
        // calling test would go on after this helper.
        ASSERT_NE(initial, nullptr);
        TutorialData& record = App::Player->tutorial.datas.at(initial->id);
        record.isCompleted = false;
        record.index = index;
    }
    static ExpeditionsManager& Manager() { return App::Player->expeditions; }
    static ShipManager& Ships() { return App::Player->ships; }
    // at throws for an unknown ID, so the tests for missing records ask the manager instead.
    static Expedition& Record(uint64_t id) { return Manager().datas.at(id); }
    static Ship& ShipRecord(uint64_t id) { return Ships().datas.at(id); }
    // The reference leads to the config the game itself reads, so writing to it changes the
    // durations the manager works out.
    static ShipConfig& ShipKind(uint64_t id) { return *MasterConfig::Current()->Get<ShipConfig>(id); }
    static double Held(uint64_t item) { return App::Player->inventory.GetAmount(item); }
    // Game time passes and the wall clock with it, frame by frame.
    void Pass(double seconds) { game.Engine().Advance(seconds); }
};

TEST_F(Expeditions, ANewGameOwnsTheStarterShipAndEverythingIsFresh) {
    EXPECT_EQ(ShipRecord(kSloop).amount, 1);
    EXPECT_EQ(ShipRecord(kCutter).amount, 0);
    EXPECT_EQ(Manager().level, 1);
    EXPECT_EQ(Manager().experience, 0.0);
    for (auto& [id, e] : Manager().datas) EXPECT_EQ(e.state, ExpeditionState::NotStarted) << id;
    ASSERT_EQ(Ships().GetAvailable().size(), 1u);
    EXPECT_EQ(Manager().MaxCrewCount(), 10);
    EXPECT_EQ(Manager().AvailableCrewCount(), 10);
}

TEST_F(Expeditions, DurationDividesByTheShipSpeedRoundingHalvesToEven) {
    struct Case {
        int32_t base;
        float speed;
        int32_t expected;
    };
    // Config hands out a const pointer; the cast lets the table below vary the base duration that
    // the manager reads.
    auto* config = const_cast<ExpeditionConfig*>(Record(kFirstVoyage).Config());
    // 100 / 1.5 = 66.7 becomes 67. Halves go to the even neighbour: 5 / 2 = 2.5 becomes 2 and 7 /
    // 2 = 3.5 becomes 4, where rounding halves up would give 3 and 4. A speed of 0 or below is not
    // divided by and leaves the base duration.
    for (const Case c : {Case{100, 1.5f, 67}, Case{100, 0.8f, 125}, Case{100, 1.0f, 100}, Case{5, 2.0f, 2},
                         Case{7, 2.0f, 4}, Case{100, 0.0f, 100}, Case{100, -2.0f, 100}}) {
        config->duration = c.base;
        ShipKind(kSloop).baseSpeed = c.speed;
        EXPECT_EQ(Manager().GetDurationForShip(kFirstVoyage, kSloop), c.expected)
            << c.base << " s at speed " << c.speed;
    }
    // Ship 0 means that none is chosen and gets the base duration, still 100 from the last case.
    // An ID that is not 0 but unknown gives 0 instead.
    EXPECT_EQ(Manager().GetDurationForShip(kFirstVoyage, 0), 100) << "no ship: the base duration";
    EXPECT_EQ(Manager().GetDurationForShip(999, kSloop), 0) << "missing expedition";
    EXPECT_EQ(Manager().GetDurationForShip(kFirstVoyage, 999), 0) << "missing ship";
}

TEST_F(Expeditions, StartBindsShipAndExpeditionAndEndsAtTheCheckAfterItsTime) {
    std::vector<uint64_t> started, ended;
    Subscription s1(Events::OnExpeditionStarted, [&](uint64_t id) { started.push_back(id); });
    Subscription s2(Events::OnExpeditionEnded, [&](uint64_t id) { ended.push_back(id); });
    // With only a ship given, StartExpedition takes the voyage from selectedExpeditionID and sets
    // that back to 0 on success. The form with two arguments names the voyage directly.
    Manager().selectedExpeditionID = kFirstVoyage;
    const int32_t now = Epoch::Timestamp();
    ASSERT_TRUE(Manager().StartExpedition(kSloop));
    // Held by reference, so the checks after each Pass see the manager's own record change.
    auto& e = Record(kFirstVoyage);
    EXPECT_EQ(e.state, ExpeditionState::InProgress);
    EXPECT_EQ(e.timestampStart, now);
    EXPECT_EQ(e.timestampEnd, now + 60);
    EXPECT_EQ(e.duration, 60);
    EXPECT_EQ(e.shipID, kSloop);
    EXPECT_EQ(ShipRecord(kSloop).expeditionID, kFirstVoyage);
    EXPECT_EQ(Manager().selectedExpeditionID, 0u);
    EXPECT_EQ(Manager().AvailableCrewCount(), 0);
    EXPECT_EQ(started, std::vector<uint64_t>{kFirstVoyage});

    // 59 s leave one second to go. The next 1.6 s reach 60.6, which is 0.6 s past the end and
    // enough for a check to come round; the state does not change at the exact second.
    Pass(59);
    EXPECT_EQ(e.state, ExpeditionState::InProgress);
    Pass(1.6);
    EXPECT_EQ(e.state, ExpeditionState::ReadyForClaim);
    EXPECT_EQ(ended, std::vector<uint64_t>{kFirstVoyage});
    EXPECT_EQ(e.SecondsLeft(), 0);
    EXPECT_TRUE(Manager().IsAnyToClaim());
}

TEST_F(Expeditions, StartIsRefusedWithNothingChangedForEveryUnfitShipOrExpedition) {
    // Puts every voyage's state and end time, every ship's voyage and the gems into one string, so
    // a refused start that touched one of them shows up as a difference.
    auto snapshot = [] {
        std::string out;
        for (auto& [id, e] : Manager().datas)
            out += std::to_string(id) + ":" + std::to_string(static_cast<int>(e.state)) + ":" +
                   std::to_string(e.timestampEnd) + ";";
        for (auto& [id, s] : Ships().datas) out += std::to_string(s.expeditionID) + ",";
        return out + std::to_string(App::Player->inventory.GetAmount(kGems));
    };
    // One voyage is under way before the table starts, so that it can include a ship at sea and a
    // voyage already running.
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    const std::string before = snapshot();
    struct Case {
        const char* what;
        uint64_t expedition;
        uint64_t ship;
    };
    for (const Case c :
         {Case{"ship 0", kReefFishing, 0}, Case{"ship not in port", kReefFishing, kSloop},
          Case{"ship not owned", kReefFishing, kCutter},
          Case{"expedition already running", kFirstVoyage, kSloop}, Case{"unknown expedition", 12345, kSloop},
          Case{"unknown ship", kReefFishing, 12345}, Case{"not offered at level 1", kGullRock, kCutter}}) {
        EXPECT_FALSE(Manager().StartExpedition(c.expedition, c.ship)) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }

    // A second owned ship, but the crew is all out with the first.
    Ships().AddNewShip(kCutter);
    // The sloop took all 10 of the crew, which leaves 0 for the cutter. The result carries a
    // reason as text, and the count of startable voyages has to agree with the refusal.
    const auto refused = Manager().StartExpedition(kReefFishing, kCutter);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("crew"), std::string::npos) << refused.Reason();
    EXPECT_EQ(Record(kReefFishing).state, ExpeditionState::NotStarted);
    EXPECT_EQ(Manager().GetNumberOfExpeditionsThatCanBeStarted(), 0) << "no ship fits the free crew";
}

TEST_F(Expeditions, SkipPriceCountsMinutesWithAOneMinuteFloorHalvesToEvenAndACap) {
    Manager().balance.hcMinutePrice = 2;
    Manager().balance.hcSkipMaxPrice = 100;
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    auto& e = Record(kFirstVoyage);
    const int32_t now = Epoch::Timestamp();
    struct Case {
        int32_t left;
        double price;
    };
    // At 2 gems a minute, 30 s count as a full minute and cost 2. 75 s are 1.25 minutes or 2.5
    // gems, and 105 s are 1.75 minutes or 3.5; halves go to the even number, so 2 and 4. 600 s
    // cost 20, and 100000 s would cost over 3300 but stop at the cap of 100.
    for (const Case c : {Case{30, 2}, Case{75, 2}, Case{105, 4}, Case{600, 20}, Case{100000, 100}}) {
        e.timestampEnd = now + c.left;
        const Price price = Manager().GetSkipPrice(kFirstVoyage);
        EXPECT_EQ(price.amount, c.price) << c.left << " s left";
        EXPECT_EQ(price.currency.id, kGems);
    }
}

TEST_F(Expeditions, AHardCurrencySkipPaysAndFinishesAtTheNextCheck) {
    Manager().balance.hcMinutePrice = 2;
    std::vector<uint64_t> skipped;
    Subscription s(Events::OnExpeditionSkipped, [&](uint64_t id) { skipped.push_back(id); });
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    const double gems = Held(kGems);
    // True pays in gems, here one minute at 2. False, the way of the advertisement, takes
    // adSkipDuration off the time left instead.
    ASSERT_TRUE(Manager().Skip(kFirstVoyage, true));
    EXPECT_EQ(Held(kGems), gems - 2);
    EXPECT_EQ(skipped, std::vector<uint64_t>{kFirstVoyage});
    EXPECT_EQ(Record(kFirstVoyage).state, ExpeditionState::InProgress) << "ends at the check, not at once";
    Pass(0.6);
    EXPECT_EQ(Record(kFirstVoyage).state, ExpeditionState::ReadyForClaim);

    // The voyage is now ReadyForClaim, so the refusal has to come before the payment, or the gems
    // would be spent on nothing.
    EXPECT_FALSE(Manager().Skip(kFirstVoyage, true)) << "only a running expedition is skipped";
    EXPECT_EQ(Held(kGems), gems - 2);
}

TEST_F(Expeditions, AHardCurrencySkipWithoutEnoughIsRefusedAndChangesNothing) {
    Manager().balance.hcMinutePrice = 2;
    ASSERT_TRUE(Manager().StartExpedition(kReefFishing, kSloop));
    App::Player->inventory.SetAmount(kGems, 3);  // the skip costs 4
    const int32_t end = Record(kReefFishing).timestampEnd;
    // 120 s are two minutes at 2 gems, one more than the 3 held. Payment has to succeed before the
    // end time is moved, so both stay as they were.
    EXPECT_FALSE(Manager().Skip(kReefFishing, true));
    EXPECT_EQ(Held(kGems), 3);
    EXPECT_EQ(Record(kReefFishing).timestampEnd, end);
}

TEST_F(Expeditions, AnAdvertisementSkipLongerThanWhatIsLeftEndsAtTheNextCheck) {
    Manager().balance.adSkipDuration = 30;
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    ASSERT_TRUE(Manager().Skip(kFirstVoyage, false));
    EXPECT_EQ(Record(kFirstVoyage).SecondsLeft(), 30);
    ASSERT_TRUE(Manager().Skip(kFirstVoyage, false));
    // The skips take 30 s each from 60: 30 left, then 0, then still 0. The third is accepted
    // because the voyage stays InProgress until the next check, however little time is left.
    ASSERT_TRUE(Manager().Skip(kFirstVoyage, false));
    EXPECT_EQ(Record(kFirstVoyage).SecondsLeft(), 0) << "never below 0";
    Pass(0.6);
    EXPECT_EQ(Record(kFirstVoyage).state, ExpeditionState::ReadyForClaim);
}

TEST_F(Expeditions, AClaimGrantsItselfFreesTheShipAndWaitsForTheNextDay) {
    std::vector<uint64_t> completed;
    int docks = 0;
    Subscription s1(Events::OnExpeditionCompleted, [&](uint64_t id) { completed.push_back(id); });
    Subscription s2(Events::OnDockUpgraded, [&] { ++docks; });
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    EXPECT_FALSE(Manager().ClaimRewards(kFirstVoyage)) << "not ready yet";
    // One second more than the voyage's 60 leaves room for the check that makes it ready.
    Pass(61);
    const double coins = Held(kCoins);
    ASSERT_TRUE(Manager().ClaimRewards(kFirstVoyage));
    EXPECT_EQ(Held(kCoins), coins + 60) << "granted by the claim, before any popup frame";
    EXPECT_EQ(Record(kFirstVoyage).state, ExpeditionState::Completed);
    EXPECT_EQ(Record(kFirstVoyage).shipID, 0u);
    EXPECT_EQ(ShipRecord(kSloop).expeditionID, 0u);
    // The voyage is worth 10 dock experience, which is counted double: 2 x 10 = 20.
    EXPECT_EQ(Manager().experience, 20.0) << "the dock gets the experience twice";
    EXPECT_EQ(completed, std::vector<uint64_t>{kFirstVoyage});
    EXPECT_EQ(docks, 1);
    EXPECT_FALSE(Manager().ClaimRewards(kFirstVoyage)) << "a second claim grants nothing";

    // Whatever the popup does next, nothing more and nothing less is added.
    Pass(2);
    if (auto* popup = WindowManager::Instance()->Get<UIRewardPopup>(); popup && popup->IsOpen())
        popup->OnClickClose();
    Pass(1);
    EXPECT_EQ(Held(kCoins), coins + 60);

    // The next daily reset offers it again.
    game.Engine().Clock().Advance(24 * 3600);
    Pass(1);
    App::Player->GlobalResetTimestamp();
    EXPECT_EQ(Record(kFirstVoyage).state, ExpeditionState::NotStarted);
}

TEST_F(Expeditions, AClaimAfterADailyResetMakesTheExpeditionStartableAtOnceAndFreesTheShip) {
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    // The jump of a day passes both the voyage's end and a daily reset. The Pass after it gives
    // the manager the check that makes the voyage ready.
    game.Engine().Clock().Advance(24 * 3600);
    Pass(1);
    ASSERT_EQ(Record(kFirstVoyage).state, ExpeditionState::ReadyForClaim);
    ASSERT_TRUE(Manager().ClaimRewards(kFirstVoyage));
    // The voyage began before the reset, so the claim does not leave it Completed until another
    // one: it goes straight back to NotStarted, with its ship and end time cleared.
    EXPECT_EQ(Record(kFirstVoyage).state, ExpeditionState::NotStarted);
    EXPECT_EQ(Record(kFirstVoyage).shipID, 0u);
    EXPECT_EQ(Record(kFirstVoyage).timestampEnd, 0);
    EXPECT_EQ(ShipRecord(kSloop).expeditionID, 0u);
    EXPECT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop)) << "the ship is free again";
}

TEST_F(Expeditions, RewardsAreKeptWhenThePopupCannotShowThem) {
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    Pass(61);
    // Another reward popup holds the stage: the claim's rewards wait for their turn to be shown.
    ItemReward other;
    other.item = ConfigRef<ItemConfig>(kGems);
    other.amount = 1;
    UIRewardPopup::Show({&other});
    Pass(0.1);
    // Both balances are read after the other popup has paid its gem, so the claim's 60 coins are
    // the only change expected from here on.
    const double coins = Held(kCoins);
    const double gems = Held(kGems);
    ASSERT_TRUE(Manager().ClaimRewards(kFirstVoyage));
    EXPECT_EQ(Held(kCoins), coins + 60);
    // Close everything before the queued showing could even start, twice over.
    for (int i = 0; i < 3; ++i) {
        // Closing one popup can bring up the next in the queue, so each round looks the popup up
        // again, closes it only if it is open, and leaves half a second for another to appear.
        if (auto* popup = WindowManager::Instance()->Get<UIRewardPopup>(); popup && popup->IsOpen())
            popup->OnClickClose();
        Pass(0.5);
    }
    EXPECT_EQ(Held(kCoins), coins + 60) << "shown, never granted a second time";
    EXPECT_EQ(Held(kGems), gems) << "the other popup granted its own gem before";
}

TEST_F(Expeditions, DockLevelsRiseOncePerClaimAndLookupsPastTheListsUseTheLastEntry) {
    Manager().balance.dockLevelThresholds = {10, 20};
    Manager().balance.crewAmount = {10, 15};
    Manager().UpgradeDocks(25);  // 50 experience: past two thresholds, one level only
    // The level is paid for with the first threshold: 50 - 10 = 40 remain, although that is
    // already more than the next threshold of 20.
    EXPECT_EQ(Manager().level, 2);
    EXPECT_EQ(Manager().experience, 40.0);
    EXPECT_EQ(Manager().MaxCrewCount(), 15);
    // An upgrade by 0 adds nothing but still uses the experience that is waiting: 40 - 20 = 20
    // remain at level 3.
    Manager().UpgradeDocks(0);
    EXPECT_EQ(Manager().level, 3);
    EXPECT_EQ(Manager().experience, 20.0);
    EXPECT_EQ(Manager().MaxCrewCount(), 15) << "past the last crew entry";
    // Level 3 would need a third entry in lists of two, so the last ones apply: a threshold of 20
    // and a crew of 15. Progress is then 20 / 20 = 1.
    EXPECT_EQ(Manager().DockThreshold(), 20.0) << "past the last threshold";
    EXPECT_FLOAT_EQ(Manager().DockProgress(), 1.0f);

    Manager().balance.dockLevelThresholds.clear();
    Manager().balance.crewAmount.clear();
    // With both lists empty there is no last entry to fall back on either, so the level stays and
    // progress and crew come out as 0.
    Manager().UpgradeDocks(5);
    EXPECT_EQ(Manager().level, 3) << "no thresholds: no level, and no division by zero";
    EXPECT_EQ(Manager().DockProgress(), 0.0f);
    EXPECT_EQ(Manager().MaxCrewCount(), 0);
}

TEST_F(Expeditions, OfferedExpeditionsFollowTheLevelRangeAndTheTutorialGate) {
    auto offered = [] {
        std::vector<uint64_t> ids;
        for (auto* e : Manager().GetAvailable()) ids.push_back(e->ID());
        return ids;
    };
    const auto atLevel1 = offered();
    EXPECT_NE(std::find(atLevel1.begin(), atLevel1.end(), kFirstVoyage), atLevel1.end());
    EXPECT_EQ(std::find(atLevel1.begin(), atLevel1.end(), kGullRock), atLevel1.end()) << "from level 2";

    // A step counts as completed once the index has reached it: at 16 step 17 is still open and
    // only the tutorial's voyage is offered, at 17 the others join it.
    InitialTutorialAt(16);
    EXPECT_FALSE(TutorialHelper::IsInitialStepCompleted(17));
    EXPECT_EQ(offered(), std::vector<uint64_t>{kFirstVoyage}) << "only the tutorial's during the tutorial";
    InitialTutorialAt(17);
    EXPECT_TRUE(TutorialHelper::IsInitialStepCompleted(17));
    EXPECT_GT(offered().size(), 1u);

    // The stored level counts from 0, and it is the player's own, not the dock level in
    // Manager().level that sets the crew.
    App::Player->playerExperience.level = 1;  // displayed level 2
    const auto atLevel2 = offered();
    EXPECT_NE(std::find(atLevel2.begin(), atLevel2.end(), kGullRock), atLevel2.end());
}

TEST_F(Expeditions, APaidResetResetsEveryCompletedOneAndReportsOnce) {
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    Pass(61);
    ASSERT_TRUE(Manager().ClaimRewards(kFirstVoyage));
    std::vector<uint64_t> completed;
    // Subscribed only after the claim, whose own completed event would otherwise be in the list
    // too.
    Subscription s(Events::OnExpeditionCompleted, [&](uint64_t id) { completed.push_back(id); });
    App::Player->inventory.SetAmount(kGems, 19);  // the reset costs 20
    EXPECT_FALSE(Manager().ResetCompletedForHC());
    EXPECT_EQ(Record(kFirstVoyage).state, ExpeditionState::Completed);
    EXPECT_EQ(Held(kGems), 19);
    App::Player->inventory.SetAmount(kGems, 25);
    ASSERT_TRUE(Manager().ResetCompletedForHC());
    EXPECT_EQ(Held(kGems), 5);
    EXPECT_EQ(Record(kFirstVoyage).state, ExpeditionState::NotStarted);
    // A single event with ID 0 stands for the whole reset, so listeners must not take each ID they
    // receive for an existing voyage.
    EXPECT_EQ(completed, std::vector<uint64_t>{0});
}

TEST_F(Expeditions, MissingRecordsAnswerFalse) {
    // No record has the ID 999. Queries and actions alike have to answer false for it rather than
    // throw.
    EXPECT_FALSE(Manager().IsCompleted(999));
    EXPECT_FALSE(Manager().IsInProgress(999));
    EXPECT_FALSE(Manager().IsReadyToClaim(999));
    EXPECT_FALSE(Manager().Skip(999, true));
    EXPECT_FALSE(Manager().ClaimRewards(999));
    EXPECT_FALSE(Ships().AddNewShip(999));
}

TEST(ExpeditionsOnLoad, ARunningExpeditionKeepsItsEndOverARestartAndOneThatEndedIsReady) {
    // Declared first so that it outlives the three games below. They act as three launches on one
    // save: the start, 30 s later and 500 s later, for a voyage of 120 s.
    testing::TempFolder folder;
    int32_t end = 0;
    {
        // The inner scopes destroy each game before the next one opens the same folder.
        testing::TestGame game(folder.Path());
        ASSERT_TRUE(App::Player->expeditions.StartExpedition(kReefFishing, kSloop));
        end = App::Player->expeditions.datas.at(kReefFishing).timestampEnd;
        App::Save();
        game.Engine().Quit();
    }
    {
        testing::TestGame game(folder.Path(), testing::kTestUnix + 30);
        const auto& e = App::Player->expeditions.datas.at(kReefFishing);
        EXPECT_EQ(e.state, ExpeditionState::InProgress);
        EXPECT_EQ(e.timestampEnd, end);
        EXPECT_EQ(App::Player->ships.datas.at(kSloop).expeditionID, kReefFishing);
        game.Engine().Quit();
    }
    std::vector<uint64_t> ended;
    // The subscription has to exist before the third game is built, because the event is raised
    // while the save loads; made afterwards, it would miss it.
    Subscription s(Events::OnExpeditionEnded, [&](uint64_t id) { ended.push_back(id); });
    testing::TestGame game(folder.Path(), testing::kTestUnix + 500);
    EXPECT_EQ(App::Player->expeditions.datas.at(kReefFishing).state, ExpeditionState::ReadyForClaim);
    EXPECT_EQ(ended, std::vector<uint64_t>{kReefFishing}) << "ended once, during the load";
}

}  // namespace
}  // namespace archipel::expeditions_test
