/*
 * Drives the monster fight through a running test game and checks what it pays, which events and
 * windows it touches, and how its overlay, button and popup behave. A typical test sets the
 * percentages in the shared balance config, starts a fight with Play, taps, then steps frames
 * until the fight has ended by itself. Tap earnings gather in the fight and reach the player's
 * inventory only at the end, so payouts are mostly read as a difference in coins. The last test
 * needs no game and uses a bare overlay.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/BalanceConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/TapComponent.h"
#include "core/ui/UIAnimSequence.h"
#include "core/ui/WindowManager.h"
#include "game/arena/MiniGameMonsterFight.h"
#include "game/arena/UIMonsterFightButton.h"
#include "game/arena/UIMonsterFightPopup.h"
#include "game/rewards/Ads.h"
#include "tests/support/TestHost.h"

namespace archipel::monster_fight_test {

// Inventory key that Coins() looks up.
constexpr uint64_t kCoins = 100001;

// The shipped island with its monster, the fight's percentages set per test.
class MonsterFight : public ::testing::Test {
protected:
    // Built before the constructor body and destroyed after the destructor body, so the accessors
    // below run in both while the game still exists.
    testing::TestGame game;
    MonsterFightOptions saved;

    MonsterFight() {
        game.Frames(10);
        // Copied before a test body changes anything, so the destructor can put back the values
        // the config started with.
        saved = Balance().monsterFight;
    }
    ~MonsterFight() override {
        Balance().monsterFight = saved;
        // A test may have put a lambda here that refers to its own locals; those are gone by now,
        // so the hook must not keep it.
        Ads::watchRewarded = &Ads::Watch;
    }
    // Returns the live section by reference, so a percentage written by a test is what the fight
    // reads afterwards.
    static BalanceConfig& Balance() { return *MasterConfig::Current()->Get<BalanceConfig>(); }
    static MiniGameMonsterFight& Fight() { return *MiniGameMonsterFight::Current(); }
    static double Coins() { return App::Player->inventory.GetAmount(kCoins); }
    static WindowManager& Windows() { return *WindowManager::Instance(); }
    // Runs the fight to its end and back.
    void RunOut() { game.Frames(60 * 20); }
};

TEST_F(MonsterFight, AFightPaysItsTapsAndTenAtTheEnd) {
    Balance().monsterFight.ipsPctPerTap = 50.f;
    Balance().monsterFight.ipsPctPerTabAd = 200.f;
    struct Case {
        bool boosted;
        int taps;
        double paid;
    };
    // 20 x (10 x 50 / 100 + 1) + 10; no tap still pays 10; a boosted tap is 10 x 200 / 100 + 1.
    const Case cases[] = {{false, 20, 130.0}, {false, 0, 10.0}, {true, 3, 3 * 21.0 + 10.0}};
    for (const auto& c : cases) {
        // The cases share one game and its coins add up, so each case compares with its own
        // starting amount.
        const double before = Coins();
        ASSERT_TRUE(Fight().Play(c.boosted));
        for (int i = 0; i < c.taps; ++i) ASSERT_TRUE(Fight().Tap());
        RunOut();
        EXPECT_FALSE(Fight().IsActive());
        EXPECT_EQ(Fight().CurrentPhase(), MiniGameMonsterFight::Phase::Idle);
        EXPECT_EQ(Coins() - before, c.paid) << c.taps << (c.boosted ? " boosted" : "");
    }
    // The last case has ended and the fight is idle, so the tap must be refused.
    EXPECT_FALSE(Fight().Tap()) << "no fight, no tap";
}

TEST_F(MonsterFight, ASecondPlayWhileAFightRunsIsRefusedAndKeepsTheEarnings) {
    Balance().monsterFight.ipsPctPerTap = 50.f;
    ASSERT_TRUE(Fight().Play(false));
    for (int i = 0; i < 4; ++i) Fight().Tap();
    game.Frames(60 * 3);
    // Asks for a boosted fight on purpose: a refused call must change neither the earnings nor the
    // boosted flag of the running one.
    const auto again = Fight().Play(true);
    EXPECT_FALSE(again);
    EXPECT_NE(again.Reason().find("running"), std::string::npos);
    // Four taps at 10 x 50 / 100 + 1 = 6 each.
    EXPECT_EQ(Fight().amountEearned, 24.0);
    EXPECT_FALSE(Fight().boosted);
    // Read after the taps, yet the full 24 + 10 = 34 is still to come, which shows that taps are
    // not credited one by one.
    const double before = Coins();
    RunOut();
    EXPECT_EQ(Coins() - before, 34.0);
}

TEST_F(MonsterFight, TheFightRaisesItsEventsInOrder) {
    // At 0 percent a tap is still worth 10 x 0 / 100 + 1 = 1, so one tap and the closing 10 make
    // the payout of 11.
    Balance().monsterFight.ipsPctPerTap = 0.f;
    // Declared before the subscriptions because their lambdas hold a reference to it; locals are
    // destroyed in reverse order.
    std::vector<std::string> seen;
    Subscription started(Events::OnMiniGameStarted,
                         [&](const std::string& name) { seen.push_back("start " + name); });
    Subscription ended(Events::OnMiniGameEnded,
                       [&](const std::string& name) { seen.push_back("end " + name); });
    Subscription killed(Events::OnMonsterKilled, [&] { seen.push_back("killed"); });
    ASSERT_TRUE(Fight().Play(false));
    Fight().Tap();
    RunOut();
    EXPECT_EQ(seen, (std::vector<std::string>{"start monster", "end monster", "killed"}));
    EXPECT_EQ(Fight().LastPayout(), 11.0);
}

TEST_F(MonsterFight, WindowsAreRestoredAfterTheFightExceptTheMonsterOnes) {
    ASSERT_TRUE(Windows().Open(WindowID::StackPopup));
    // The button gets 30 seconds, or 1800 frames. The test steps only 30 + 60 + 1200 = 1290, so
    // the countdown cannot be what closes it.
    ASSERT_TRUE(UIMonsterFightButton::OnMonsterEntryStarted(30));
    game.Frames(30);
    ASSERT_TRUE(Windows().IsOpened(WindowID::MiniGameButtonMonsterFight));
    ASSERT_TRUE(Windows().IsOpened(WindowID::TopCurrencyCollection));
    ASSERT_TRUE(Fight().Play(false));
    game.Frames(60);
    EXPECT_FALSE(Windows().IsOpened(WindowID::StackPopup));
    EXPECT_FALSE(Windows().IsOpened(WindowID::MiniGameButtonMonsterFight));
    EXPECT_TRUE(Windows().IsOpened(WindowID::TopCurrencyCollection)) << "it stays";
    RunOut();
    // Open before the fight and hidden during it, so it has to come back, while the monster button
    // stays closed.
    EXPECT_TRUE(Windows().IsOpened(WindowID::StackPopup));
    EXPECT_FALSE(Windows().IsOpened(WindowID::MiniGameButtonMonsterFight));
}

TEST_F(MonsterFight, ThePopupShowsThePinnedFigureAndTheBoostedFightNeedsTheAd) {
    Balance().monsterFight.ipsPctPerTap = 50.f;
    Balance().monsterFight.ipsPctPerTabAd = 120.f;
    // The popup shows 10 x 50 / 100 = 5 without the extra 1 that a tap also pays; the boosted text
    // gives 10 x 120 / 100 = 12 in the same way.
    EXPECT_EQ(UIMonsterFightPopup::NormalTapText(), "<sprite=0>5 <size=70%>per tap");
    EXPECT_EQ(UIMonsterFightPopup::AdTapText(), "<sprite=0>12 <size=70%>per tap");
    // A failed ASSERT returns from the test at once, so the reset sits in a destructor that runs
    // on every way out.
    struct ResetReadiness {
        ~ResetReadiness() { AdsAvailability::SetReadyCheckQuietly(nullptr); }
    } resetReadiness;
    AdsAvailability::SetReadyCheckQuietly([] { return false; });
    ASSERT_TRUE(Windows().Open(WindowID::MiniGameMonsterFightPopup));
    game.Frames(60);
    auto* popup = dynamic_cast<UIMonsterFightPopup*>(Windows().Get(WindowID::MiniGameMonsterFightPopup));
    ASSERT_NE(popup, nullptr);
    const WindowDisplay shown = popup->Display();  // the button lives in it
    const auto* boosted = shown.FindButton("PlayBoosted");
    ASSERT_NE(boosted, nullptr);
    EXPECT_FALSE(boosted->enabled) << "no advertisement ready";

    // Readiness changes while the popup is already open, and the press below has to succeed
    // without reopening it.
    AdsAvailability::SetReadyCheckQuietly([] { return true; });

    std::string placement;
    std::function<void()> pay;
    // Stands in for the advertisement: it keeps the completion callback instead of calling it, so
    // the test can look at the state between the press and the reward.
    Ads::watchRewarded = [&](const std::string& where, std::function<void()>,
                             std::function<void()> onComplete) {
        placement = where;
        pay = std::move(onComplete);
    };
    ASSERT_TRUE(popup->Press("PlayBoosted").Ok());
    EXPECT_EQ(placement, "monster");
    EXPECT_FALSE(Fight().IsActive()) << "only once the advertisement paid out";
    pay();
    EXPECT_TRUE(Fight().IsActive());
    EXPECT_TRUE(Fight().boosted);
    game.Frames(30);
    EXPECT_FALSE(popup->IsOpen());
    Fight().Tap();
    // One boosted tap: 10 x 120 / 100 + 1 = 13, one more than the popup's figure.
    EXPECT_EQ(Fight().amountEearned, 13.0);
    RunOut();
}

TEST_F(MonsterFight, TheButtonCountsDownAndCloses) {
    ASSERT_TRUE(UIMonsterFightButton::OnMonsterEntryStarted(3));
    auto* button = dynamic_cast<UIMonsterFightButton*>(Windows().Get(WindowID::MiniGameButtonMonsterFight));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->txtTimer, "00:03");
    // Four seconds of frames against a countdown of three, which leaves a second to close.
    game.Frames(60 * 4);
    EXPECT_FALSE(button->IsOpen());
}

TEST_F(MonsterFight, TapsOnTheMonsterCountAndEachLeavesAShortLivedEffectAtIt) {
    Balance().monsterFight.ipsPctPerTap = 50.f;
    auto* monster = Fight().gameObject().Find("Fight/Monster");
    ASSERT_NE(monster, nullptr);
    auto* tap = monster->GetComponent<TapComponent>();
    ASSERT_NE(tap, nullptr);
    ASSERT_TRUE(Fight().Play(false));
    tap->Tap();
    // Goes in through the overlay, while the tap before went through the monster's own component;
    // both must reach the same fight and pay 6 each.
    Fight().ui.OnUserTap();
    Fight().ui.OnUserTap();
    EXPECT_EQ(Fight().amountEearned, 3 * 6.0) << "the monster and the overlay's tap area both count";
    EXPECT_EQ(Fight().TapParticleCount(), 3u);
    // The cast drops any fraction of a frame, so two more frames make sure the lifetime has
    // passed.
    game.Frames(static_cast<int>(60 * MiniGameMonsterFight::kTapParticleSeconds) + 2);
    EXPECT_EQ(Fight().TapParticleCount(), 0u) << "the effects go by themselves";
    RunOut();
    tap->Tap();
    EXPECT_EQ(Fight().TapParticleCount(), 0u) << "no fight, no effect";
}

TEST_F(MonsterFight, TheOverlayStaysUntilItsHideSequenceHasPlayedAndComesBackWhole) {
    auto* amount = Fight().gameObject().Find("Fight/Amount");
    ASSERT_NE(amount, nullptr);
    auto& ui = Fight().ui;
    ASSERT_NE(ui.showSequence.Get(), nullptr);
    ASSERT_NE(ui.hideSequence.Get(), nullptr);
    // The second round matters most: hiding shrinks the amount to scale 0, and the next show must
    // bring it back to 1.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Fight().Play(false));
        game.Frames(60);
        ASSERT_TRUE(ui.shown);
        EXPECT_TRUE(amount->ActiveSelf());
        EXPECT_FLOAT_EQ(amount->transform().localScale.x, 1.f) << "round " << round << ": grown back in";
        // Steps one frame at a time to stop just as hiding begins; the counter ends the wait after
        // 1200 frames, and the ASSERT below then fails instead of the test hanging.
        int frames = 0;
        while (!ui.hiding && frames++ < 60 * 20) game.Frames(1);
        ASSERT_TRUE(ui.hiding);
        EXPECT_TRUE(ui.shown) << "still drawn while it goes";
        EXPECT_TRUE(amount->ActiveSelf());
        game.Frames(30);
        EXPECT_FALSE(ui.shown);
        EXPECT_FALSE(ui.hiding);
        EXPECT_NEAR(amount->transform().localScale.x, 0.f, 1e-3) << "round " << round << ": shrunk away";
        // The overlay being gone does not prove the fight is over, and Play in the next round
        // would be refused while it still runs.
        RunOut();
        EXPECT_FALSE(Fight().IsActive());
    }
}

// Without sequences the overlay comes and goes at once; a tap with nothing bound does nothing.
TEST(MonsterFightOverlay, WithoutSequencesTheOverlayComesAndGoesAtOnce) {
    UIMonsterFight overlay;
    overlay.OnUserTap();
    overlay.Show();
    EXPECT_TRUE(overlay.shown);
    // No frame is stepped here, so the overlay must be gone, with no hiding state left behind, by
    // the time the call returns.
    overlay.Hide();
    EXPECT_FALSE(overlay.shown);
    EXPECT_FALSE(overlay.hiding);
    int taps = 0;
    overlay.OnTap = [&] { ++taps; };
    overlay.OnUserTap();
    EXPECT_EQ(taps, 1);
}

}  // namespace archipel::monster_fight_test
