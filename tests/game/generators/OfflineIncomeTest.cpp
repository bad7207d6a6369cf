/*
 * Drives the offline-income feature through the whole game. A test moves the engine clock while
 * the application is paused, and the resume makes the game compare the stored timestamp with the
 * present and decide whether to open the window. Collecting there leads on to the reward window,
 * so the coin balance is compared after that one has run. Tests and game share the player's
 * lastTimeOnlineTimestamp, the levelAnimationComplete flag, the configured rate and the room in
 * the storage; the cases set these by hand and check whether the time away was paid, kept or
 * dropped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/WindowManager.h"
#include "engine/AdMediation.h"
#include "engine/Engine.h"
#include "game/generators/OfflineIncome.h"
#include "game/generators/OfflineIncomeConfig.h"
#include "game/generators/UIOfflineIncomePopup.h"
#include "game/rewards/Ads.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/stack/StackComponents.h"
#include "game/stack/StackData.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace offline_income_test {

using namespace content_ids;

// The shipped game on the home island, with the offline-income window on the gameplay canvas.
class OfflineIncomeTest : public ::testing::Test {
protected:
    testing::TestGame game;
    OfflineIncomeConfig* config = nullptr;
    UIOfflineIncomePopup* popup = nullptr;

    // Leaves each test with a fresh, inactive window in place of the one the game came with, and
    // with popup pointing at it.
    OfflineIncomeTest() {
        RegisterStackComponents(game.Engine().Factory());
        config = MasterConfig::Current()->Get<OfflineIncomeConfig>();
        // The fatal ASSERT macros of gtest cannot be used in a constructor, so a missing config is
        // recorded as a failure and the guard below keeps it from being dereferenced.
        EXPECT_NE(config, nullptr);
        if (config) {
            // At 600 per hour a minute pays 10. Tests that leave the rate alone rest on this, such
            // as those expecting 950 for 95 minutes.
            EXPECT_EQ(config->goldPerHour, 600) << "the shipped rate";
        }

        auto& windows = *WindowManager::Instance();
        UIWindow* old = windows.Get(WindowID::OfflineIncomePopup);
        EXPECT_NE(old, nullptr);
        // Read before the destruction, because the old window's object cannot be asked for its
        // parent afterwards.
        engine::GameObject* parent = old->gameObject().Parent();
        game.Engine().Destroy(old->gameObject());
        // Flushed before the replacement is made, so that two objects named OfflineIncomePopup do
        // not stand side by side when a button is looked up by window name.
        game.Engine().FlushDestroyed();
        auto& object = game.Engine().Instantiate(
            nlohmann::json{
                {"name", "OfflineIncomePopup"},
                {"active", false},
                {"components", {{{"type", "UIOfflineIncomePopup"}, {"windowType", "Popup"}, {"id", 27}}}}},
            parent);
        // Has to follow the instantiation, since the tests reach the new window through the
        // manager as well as through popup.
        windows.RegisterWindows();
        popup = object.GetComponent<UIOfflineIncomePopup>();
    }
    engine::LocalAdMediation& Service() {
        // The cast is unchecked and holds only as long as the test game installs a
        // LocalAdMediation as its advertisement service.
        return static_cast<engine::LocalAdMediation&>(*game.Engine().Services().ads);
    }

    static OfflineIncome& Income() { return App::Player->offlineIncome; }
    static double Coins() { return App::Player->inventory.GetAmount(kCoins); }
    static int32_t Now() { return Epoch::Timestamp(); }
    bool Shown() const { return popup->IsOpen(); }

    // The player leaves the game for `seconds` and comes back.
    void AwayFor(double seconds) {
        // The clock moves between the pause and the resume, so the resume sees the whole absence.
        // The decision falls inside that last call, which is why tests read Shown() right
        // afterwards without running a frame.
        game.Engine().SetApplicationPaused(true);
        game.Engine().Clock().Advance(seconds);
        game.Engine().SetApplicationPaused(false);
    }
    void FillStorage() {
        auto& inventory = App::Player->inventory;
        inventory.AddItem(kWood, inventory.stackData->capacity);
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(inventory.stackData->IsFull(inventory));
    }
    // Runs the reward window through its grant and closes it.
    void RunRewardPopup() {
        // Collecting does not show in Coins() until this has run: the first frames let the reward
        // window open, the later ones let its closing finish.
        game.Frames(10);
        auto* reward = WindowManager::Instance()->Get<UIRewardPopup>();
        ASSERT_NE(reward, nullptr);
        EXPECT_TRUE(reward->IsOpen());
        WindowManager::Instance()->Close(*reward);
        game.Frames(30);
    }
};

TEST_F(OfflineIncomeTest, AFreshSaveArmsTheCountOnItsFirstTryAndPaysNothing) {
    EXPECT_NE(Income().lastTimeOnlineTimestamp, 0) << "armed when the island's intro finished";
    EXPECT_TRUE(Income().levelAnimationComplete);
    EXPECT_FALSE(Shown());

    // A timestamp of 0 counts as "nothing recorded yet". The try stores the present instead of
    // paying for the distance from 0, even though an hour has passed.
    Income().lastTimeOnlineTimestamp = 0;
    Income().levelAnimationComplete = false;
    game.Engine().Clock().Advance(3600);
    EXPECT_FALSE(Income().TryShow());
    EXPECT_EQ(Income().lastTimeOnlineTimestamp, Now());
}

TEST_F(OfflineIncomeTest, PaysWholeMinutesAtTheWholeRatePerMinute) {
    struct Case {
        int32_t goldPerHour;
        double secondsAway;
        double paid;  // 0: no window
    };
    // The rate is cut to whole coins per minute before it is multiplied: 90/h gives 1 a minute and
    // so 95 for 95 minutes, not 142, and 59/h gives 0 and no window. Seconds beyond a full minute
    // are dropped too, so 95 min 59 s pays like 95 min.
    const std::vector<Case> cases = {
        {600, 95 * 60, 950}, {90, 95 * 60, 95},        {59, 95 * 60, 0},
        {600, 59, 0},        {600, 95 * 60 + 59, 950}, {120, 60, 2},
    };
    for (const auto& c : cases) {
        // The cases run back to back on one save, so each also relies on the one before leaving no
        // time behind. The 59 s case would open a window if the 95 unpaid minutes ahead of it
        // still counted.
        config->goldPerHour = c.goldPerHour;
        const double before = Coins();
        AwayFor(c.secondsAway);
        EXPECT_EQ(Shown(), c.paid > 0) << c.goldPerHour << "/h, " << c.secondsAway << " s";
        if (!Shown()) continue;
        EXPECT_EQ(popup->amount, (ItemAmount{kCoins, c.paid}));
        EXPECT_TRUE(WindowManager::Instance()->Press("OfflineIncomePopup", "Collect").Ok());
        RunRewardPopup();
        EXPECT_EQ(Coins(), before + c.paid) << "collect grants exactly what was shown";
    }
}

TEST_F(OfflineIncomeTest, TheWindowSaysHowLongAndHowMuch) {
    int changed = 0;
    // Counts the event over the whole pause and resume; it has to be raised exactly once for one
    // absence.
    Subscription watch(Events::OnOfflineIncomeChanged, [&] { ++changed; });
    AwayFor(95 * 60);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(popup->minutes, 95);
    EXPECT_EQ(popup->OfflineText(), "you where offline for: 01h:35m:00s");
    EXPECT_EQ(popup->EarnedText(), "YOU EARNED 950 GOLD WHILE AWAY.");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Income().lastTimeOnlineTimestamp, Now()) << "the time away is consumed";

    const auto described = popup->Describe()["content"];
    EXPECT_EQ(described["amount"], 950);
    EXPECT_EQ(described["earnedText"], "YOU EARNED 950 GOLD WHILE AWAY.");
}

TEST_F(OfflineIncomeTest, AClockSetBackCountsLikeTheSameDistanceForward) {
    // The stamp lies 5730 s in the future. The distance is taken without its sign and cut to whole
    // minutes, 5730 / 60 = 95, the same as for a stamp equally far in the past.
    Income().lastTimeOnlineTimestamp = Now() + 95 * 60 + 30;
    EXPECT_EQ(Income().TimeOfflineInMinutes(), 95);
    EXPECT_EQ(Income().Calculate().amount, 950);
    Income().lastTimeOnlineTimestamp = Now() - 95 * 60 - 30;
    EXPECT_EQ(Income().TimeOfflineInMinutes(), 95);
    EXPECT_EQ(Income().TimeOfflineInMinutes(7), 7) << "a custom time wins";
}

TEST_F(OfflineIncomeTest, TheAmountHasNoLimitAndDoesNotOverflow) {
    // 6000/h is 100 a minute, so the product is a hundred times the largest int32_t and needs 64
    // bits all the way through.
    EXPECT_EQ(OfflineIncome::Amount(std::numeric_limits<int32_t>::max(), 6000),
              int64_t{std::numeric_limits<int32_t>::max()} * 100);
    EXPECT_EQ(OfflineIncome::Amount(95, -600), 0);
    // Subtracting the smallest int32_t from the present does not fit into 32 bits; a wrapped
    // difference could turn up as a negative number of minutes.
    Income().lastTimeOnlineTimestamp = std::numeric_limits<int32_t>::min();
    EXPECT_GT(Income().TimeOfflineInMinutes(), 0);
}

TEST_F(OfflineIncomeTest, ResumingWithAFullStorageShowsNothingAndForfeitsTheTimeAway) {
    FillStorage();
    AwayFor(95 * 60);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Income().lastTimeOnlineTimestamp, Now());

    // Makes room again, so that a full storage cannot be the reason for the missing window. The 30
    // s that follow are less than a minute and pay nothing by themselves.
    StackData::Sell(App::Player->inventory, kWood, 20);
    AwayFor(30);
    EXPECT_FALSE(Shown()) << "the forfeited time does not come back";
}

TEST_F(OfflineIncomeTest, StartingWithAFullStorageKeepsTheTimestampUntilTheNextPause) {
    const int32_t left = Now() - 95 * 60;
    Income().lastTimeOnlineTimestamp = left;
    FillStorage();
    // Unlike a resume, this path leaves the timestamp alone when the storage is full, so the
    // second raise below can still pay the 95 minutes.
    Events::OnLevelAnimationComplete.Raise();  // the island's intro finishing at a start
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Income().lastTimeOnlineTimestamp, left);

    StackData::Sell(App::Player->inventory, kWood, 20);
    Events::OnLevelAnimationComplete.Raise();  // another island load
    ASSERT_TRUE(Shown());
    EXPECT_EQ(popup->amount.amount, 950);
}

TEST_F(OfflineIncomeTest, APauseDuringTheIntroDoesNotThrowTheAbsenceAway) {
    const int32_t left = Now() - 95 * 60;
    Income().lastTimeOnlineTimestamp = left;
    // With the flag down, neither the pause nor the resume may rewrite the timestamp. The 60 s of
    // the pause are then simply added: 96 minutes at 10 make 960.
    Income().levelAnimationComplete = false;  // as at a start, before the intro ends
    AwayFor(60);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Income().lastTimeOnlineTimestamp, left);
    Events::OnLevelAnimationComplete.Raise();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(popup->amount.amount, 960) << "the absence and the pause";
}

TEST_F(OfflineIncomeTest, CollectingTwiceGrantsTwiceOnceTheAdvertisementPaysOut) {
    auto& ads = Service();
    AwayFor(95 * 60);
    ASSERT_TRUE(Shown());
    const double before = Coins();
    EXPECT_TRUE(WindowManager::Instance()->Press("OfflineIncomePopup", "CollectTwice").Ok());
    ASSERT_TRUE(ads.IsShowing());
    EXPECT_EQ(ads.ShowingPlacement(), "offline_income");
    EXPECT_TRUE(Shown()) << "open while the advertisement plays";
    EXPECT_EQ(Income().lastTimeOnlineTimestamp, Now()) << "the time in the advertisement is not time away";
    ASSERT_TRUE(ads.FinishShowing());
    EXPECT_FALSE(Shown());
    RunRewardPopup();
    // Twice the 950 shown in the window.
    EXPECT_EQ(Coins(), before + 1900);
    EXPECT_EQ(App::Player->adsWatched, 1);

    // A second finish is refused, so the payout cannot run again for the same advertisement.
    EXPECT_FALSE(ads.FinishShowing()) << "the advertisement has closed";
    game.Frames(30);
    EXPECT_EQ(Coins(), before + 1900) << "twice the amount and nothing more";
}

TEST_F(OfflineIncomeTest, AnAdvertisementThatDoesNotPayOutLeavesTheWindowOpen) {
    struct Case {
        const char* name;
        bool displayFails;
    };
    for (const Case c : {Case{"closed before its end", false}, Case{"failed to show", true}}) {
        SCOPED_TRACE(c.name);
        auto& ads = Service();
        AwayFor(95 * 60);
        ASSERT_TRUE(Shown());
        const double before = Coins();
        if (c.displayFails) ads.FailNextDisplay();
        EXPECT_TRUE(WindowManager::Instance()->Press("OfflineIncomePopup", "CollectTwice").Ok());
        if (!c.displayFails) {
            ASSERT_TRUE(ads.IsShowing());
            ASSERT_TRUE(ads.CloseShowing());
        }
        // Gives a late payout or a delayed closing time to show up before the window and the coins
        // are checked.
        game.Frames(30);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(popup->amount.amount, 950);
        EXPECT_EQ(Coins(), before);
        EXPECT_EQ(App::Player->adsWatched, 0);
        // Closed so that the next case starts from nothing; an absence that ends while the window
        // is open would be added to the 950 already shown.
        WindowManager::Instance()->Close(*popup);
        game.Frames(30);
    }
}

TEST_F(OfflineIncomeTest, WithoutAdvertisementsCollectingTwiceCannotBePressed) {
    // The loaded advertisement is used up and the next one does not load.
    auto& ads = Service();
    // Set before the loaded advertisement is spent, so that the attempt to load its successor is
    // the one that fails.
    ads.SetLoadPolicy(engine::LocalAdMediation::LoadPolicy::Fail);
    Ads::Watch("offline_income", nullptr, nullptr);
    ASSERT_TRUE(ads.CloseShowing());
    AwayFor(95 * 60);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(WindowManager::Instance()->Press("OfflineIncomePopup", "CollectTwice").status,
              PressStatus::ButtonDisabled);
    // Calls the method directly, past the disabled button, to show that it too starts no
    // advertisement and keeps the window open.
    popup->CollectTwice();
    game.Frames(30);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(ads.IsShowing());
}

TEST_F(OfflineIncomeTest, TheSharedEntryPointShowsTheRealServicesAdvertisement) {
    // Features that ask through the window's entry point get the real rewarded advertisement.
    auto& ads = Service();
    int completed = 0;
    // The callback belongs to the payout: it has not run while the advertisement is showing and
    // runs once when it finishes.
    Ads::watchRewarded("unit_skip_training", nullptr, [&] { ++completed; });
    ASSERT_TRUE(ads.IsShowing());
    EXPECT_EQ(ads.ShowingPlacement(), "unit_skip_training");
    EXPECT_EQ(completed, 0);
    ASSERT_TRUE(ads.FinishShowing());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(App::Player->adsWatched, 1);
}

TEST_F(OfflineIncomeTest, ClosingTheWindowOtherwiseGrantsNothing) {
    AwayFor(95 * 60);
    const double before = Coins();
    WindowManager::Instance()->Close(*popup);
    game.Frames(60);
    EXPECT_EQ(Coins(), before);
    AwayFor(30);
    EXPECT_FALSE(Shown()) << "the time away was consumed when it was shown";
}

TEST_F(OfflineIncomeTest, AnAbsenceEndingWhileTheWindowIsOpenAddsToIt) {
    AwayFor(95 * 60);
    ASSERT_TRUE(Shown());
    AwayFor(30 * 60);
    ASSERT_TRUE(Shown());
    // The 30 minutes are added to what is shown: 950 + 300 = 1250 and 95 + 30 = 125 minutes.
    EXPECT_EQ(popup->amount.amount, 1250);
    EXPECT_EQ(popup->minutes, 125);
    const double before = Coins();
    EXPECT_TRUE(WindowManager::Instance()->Press("OfflineIncomePopup", "Collect").Ok());
    RunRewardPopup();
    EXPECT_EQ(Coins(), before + 1250);
}

TEST_F(OfflineIncomeTest, ForceShowOpensForGivenMinutesWithoutTouchingTheTimestamp) {
    const int32_t stamp = Income().lastTimeOnlineTimestamp;
    // Zero minutes come to an amount of 0, which opens no window; 12 minutes at 10 a minute open
    // it with 120.
    config->Test(0);
    EXPECT_FALSE(Shown()) << "nothing to pay";
    config->Test(12);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(popup->amount.amount, 120);
    EXPECT_EQ(popup->minutes, 12);
    EXPECT_FALSE(Income().ForceShow(30)) << "not while the window is open";
    EXPECT_EQ(popup->amount.amount, 120);
    EXPECT_EQ(Income().lastTimeOnlineTimestamp, stamp);
}

TEST_F(OfflineIncomeTest, WithoutARateOrAWindowTheTimeAwayWaits) {
    // A rate of 0 has nothing to pay, and TryShow() then leaves the timestamp where it is, so the
    // 95 minutes are still owed when the rate returns.
    config->goldPerHour = 0;
    Income().lastTimeOnlineTimestamp = Now();
    const int32_t left = Now();
    game.Engine().Clock().Advance(95 * 60);
    EXPECT_FALSE(Income().TryShow());
    EXPECT_EQ(Income().lastTimeOnlineTimestamp, left);

    config->goldPerHour = 600;
    // Opened once first, as the boot's prewarm does: a window that never woke is not forgotten by
    // the window manager when it is destroyed.
    WindowManager::Instance()->Open(*popup);
    WindowManager::Instance()->Close(*popup);
    // From the flush on popup points to a destroyed component, so nothing after it may call
    // Shown() or read the window.
    game.Engine().Destroy(popup->gameObject());
    game.Engine().FlushDestroyed();
    EXPECT_FALSE(Income().TryShow());
    EXPECT_EQ(Income().lastTimeOnlineTimestamp, left) << "kept, not consumed unseen";
}

}  // namespace offline_income_test
}  // namespace archipel
