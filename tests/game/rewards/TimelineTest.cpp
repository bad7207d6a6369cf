/*
 * Ticks the reward timeline by hand and checks which mini reward or seagull starts at which
 * second, what holds the loop, and how much a find pays. The fixture boots a game, hides whatever
 * the intro left showing and installs an empty schedule, so a test sees just the entries it passes
 * to Play. The timeline player, the reward manager and the seagull are looked up through static
 * accessors, and tests change their live state and configuration in place. Settings that are
 * reached statically have to be put back, either in TearDown or at the end of the test. The last
 * test needs no game and checks entry ends and loop length alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/Stats.h"
#include "core/configs/BalanceConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/rewards/MiniRewardComponent.h"
#include "game/rewards/MiniRewardsManager.h"
#include "game/rewards/PathComponent.h"
#include "game/rewards/SeagullComponent.h"
#include "game/rewards/TimelinePlayer.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/TestHost.h"

namespace archipel::timeline_test {

constexpr uint64_t kCoins = 100001;

Timeline::Entry At(int32_t start, int32_t duration, TriggerType type) {
    Timeline::Entry entry;
    entry.timeStart = start;
    entry.duration = duration;
    entry.type = type;
    return entry;
}

// Looks through the last 200 log lines for a substring, so it has to be called soon after the
// action that should have logged. A matching line from earlier in that window counts too.
bool Logged(const std::string& part) {
    for (const auto& line : engine::EngineLog::Last(200))
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

// The home island after its intro: the timeline, the mini-reward places and the seagull of the
// shipped game, ticked by hand (no game second passes unless a test lets it).
class TimelineWorld : public ::testing::Test {
protected:
    testing::TestGame game;

    void SetUp() override {
        // The intro has to play out within these 120 frames, because the player stays paused until
        // then and the isPaused check below would stop the test.
        game.Frames(120);
        ASSERT_NE(Player(), nullptr);
        ASSERT_NE(Rewards(), nullptr);
        ASSERT_NE(Seagull(), nullptr);
        ASSERT_FALSE(Player()->isPaused) << "the intro has played";
        // The frames above ran the real game, so a reward or a bird may already be showing. Left
        // there, it would block the first reward a test tries to show.
        Rewards()->ForceHideCurrent();
        Seagull()->Hide();
        // The shipped schedule stays out of the way unless a test plays one.
        Play({});
    }
    // Undoes what tests set through static access: the initial tutorial from the hold test and the
    // stat's base value from the payout test.
    void TearDown() override {
        TutorialHelper::SetInitialTut(nullptr);
        Stats::MiniGameRewardsMlt.SetBaseValue(1.0);
    }
    static TimelinePlayer* Player() { return TimelinePlayer::Current(); }
    static MiniRewardsManager* Rewards() { return MiniRewardsManager::Current(); }
    static SeagullComponent* Seagull() { return SeagullComponent::Current(); }
    // The manager hands out its configuration as const. The cast lets a test edit the very object
    // the manager reads, so a change to the reward list or the duration works without rebuilding
    // anything.
    static MiniRewardsConfig& Config() { return const_cast<MiniRewardsConfig&>(*Rewards()->Config()); }
    static double Held(uint64_t item) { return App::Player->inventory.GetAmount(item); }
    // The player keeps the loop length in a field of its own, so it is computed again after the
    // entries are replaced. Setting the timestamp to 0 makes the next Tick handle second 0.
    static void Play(std::vector<Timeline::Entry> entries) {
        Player()->timeline.entries = std::move(entries);
        Player()->duration = TimelinePlayer::Duration(Player()->timeline);
        Player()->timestamp = 0;
    }
    // With a single entry in the weighted list the draw has one possible outcome, which lets a
    // test check the exact amount paid.
    static void OnlyCoins(double amount) {
        auto& rewards = Config().rewards;
        rewards.clear();
        WeightedReward coins;
        coins.reward.item = ConfigRef<ItemConfig>(kCoins);
        coins.reward.amount = amount;
        rewards.push_back(std::move(coins));
    }
};

TEST_F(TimelineWorld, TheLoopLastsItsDurationPlusOneTickAndEntriesStartOnTheirSecond) {
    // The entries end at 0 + 5 = 5 and 30 + 10 = 40, so the duration is 40. The loop passes
    // through seconds 0 to 40 inclusive, which takes 41 ticks, and the chest therefore starts on
    // ticks 0, 41 and 82.
    Play({At(0, 5, TriggerType::Chest), At(30, 10, TriggerType::Seagull)});
    EXPECT_EQ(Player()->duration, 40);
    std::vector<int> chestTicks;
    for (int tick = 0; tick < 90; ++tick) {
        Player()->Tick();
        if (Rewards()->IsAnyRewardActive()) {
            chestTicks.push_back(tick);
            // Hidden again in the same tick, so the list records starts and not the seconds a
            // chest stays visible, and a chest still showing cannot block the next one.
            Rewards()->ForceHideCurrent();
        }
        Seagull()->Hide();
    }
    EXPECT_EQ(chestTicks, (std::vector<int>{0, 41, 82}));
}

TEST_F(TimelineWorld, EntriesOfTheSameSecondStartTogetherAndAShownRewardBlocksTheNext) {
    // The animal and the seagull share second 0 and start in one Tick. The chest of second 1 comes
    // up while the animal is still showing, so it has to be refused.
    Play({At(0, 5, TriggerType::Animal), At(0, 5, TriggerType::Seagull), At(1, 5, TriggerType::Chest)});
    Player()->Tick();
    EXPECT_TRUE(Rewards()->IsAnyRewardActive());
    EXPECT_TRUE(Seagull()->IsActive());
    MiniRewardComponent* first = Rewards()->CurrentReward();
    Player()->Tick();
    EXPECT_EQ(Rewards()->CurrentReward(), first) << "one mini reward at a time";
    // Comparing the current reward alone would miss a second place lit up beside it, so the shown
    // places are counted as well.
    int shown = 0;
    for (auto* place : Rewards()->miniRewards) shown += place->IsShown() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(TimelineWorld, APanelTheTutorialOrTheMonsterFightHoldTheLoopAtItsSecond) {
    // Tutorials are off in test games unless a test runs one.
    struct RunTutorials {
        // A failed ASSERT returns from the test body at once. The destructor runs even then and
        // switches tutorials off again for the tests that follow.
        RunTutorials() { TutorialManager::runTutorials = true; }
        ~RunTutorials() { TutorialManager::runTutorials = false; }
    } runTutorials;
    Play({At(0, 5, TriggerType::Chest), At(20, 5, TriggerType::Seagull)});
    // Two ticks handle seconds 0 and 1 and leave the timestamp at 2, far from the seagull at 20,
    // so any later change of the timestamp comes from a tick that was not held.
    Player()->Tick();
    Player()->Tick();
    ASSERT_EQ(Player()->timestamp, 2);

    auto* windows = WindowManager::Instance();
    ASSERT_TRUE(windows->Open(WindowID::Expeditions));
    game.Frames(30);
    ASSERT_GT(windows->OpenedPanelsCount(), 0);
    Player()->Tick();
    EXPECT_EQ(Player()->timestamp, 2) << "held by " << Player()->HeldBecause();
    windows->Close(WindowID::Expeditions);
    game.Frames(30);
    Player()->Tick();
    EXPECT_EQ(Player()->timestamp, 3);

    // The hook is static and is cleared again before the tutorial part, so the hold checked there
    // cannot come from the monster fight.
    TimelinePlayer::monsterFightRunning = [] { return true; };
    Player()->Tick();
    EXPECT_EQ(Player()->timestamp, 3);
    TimelinePlayer::monsterFightRunning = nullptr;

    auto config = std::make_unique<TutorialConfig>();
    config->id = 999002;
    config->name = "timeline_initial";
    ASSERT_FALSE(MasterConfig::Current()->Add(std::move(config)).has_value());
    App::Player->tutorial.GetDataByTemplateID(999002, true)->index = 3;
    TutorialHelper::SetInitialTut(MasterConfig::Current()->Get<TutorialConfig>(999002));
    // The chest started by the first tick may still be showing. With it gone, the refusal of
    // TryShow below can only be due to the tutorial.
    Rewards()->ForceHideCurrent();
    Player()->Tick();
    EXPECT_EQ(Player()->timestamp, 3);
    Rewards()->TryShow();
    EXPECT_FALSE(Rewards()->IsAnyRewardActive()) << "mini rewards wait for the initial tutorial";
    EXPECT_EQ(Player()->HeldBecause(), "the initial tutorial");
}

TEST_F(TimelineWorld, AnEmptyTimelineTicksWithoutDividingByZero) {
    Play({});
    EXPECT_EQ(Player()->duration, 0);
    EXPECT_EQ(Player()->Progress(), 0.f);
    // With no entries there is no next start, which is reported as -1 and not as 0, since 0 would
    // read as a start due now.
    EXPECT_EQ(Player()->SecondsToNextStart(), -1);
    for (int i = 0; i < 5; ++i) Player()->Tick();
    EXPECT_EQ(Player()->Progress(), 0.f);
    // A loop of duration 0 still has its one extra tick, so the second may rest at 0 or 1. What
    // must not happen is that five ticks count it up to 5.
    EXPECT_LE(Player()->timestamp, 1);
    EXPECT_FALSE(Rewards()->IsAnyRewardActive());
}

TEST_F(TimelineWorld, AShownRewardExpiresAfterItsSecondsAndATapPaysAtLeastOne) {
    OnlyCoins(0.4);
    Config().duration = 3;
    Rewards()->TryShow();
    ASSERT_TRUE(Rewards()->IsAnyRewardActive());
    // The shown reward counts down on the every-second event, not on the player's Tick. With a
    // duration of 3 it survives two events and goes on the third.
    for (int i = 0; i < 2; ++i) Events::OnEverySecond.Raise();
    EXPECT_TRUE(Rewards()->IsAnyRewardActive());
    Events::OnEverySecond.Raise();
    EXPECT_FALSE(Rewards()->IsAnyRewardActive()) << "gone after 3 s";

    std::vector<MiniRewardType> found;
    Subscription counting(Events::OnMiniRewardFound, [&](MiniRewardType type) { found.push_back(type); });
    Rewards()->TryShow();
    // Read before RewardFound, because the find hides the reward and it is then no longer the
    // current one.
    const MiniRewardType type = Rewards()->CurrentReward()->type;
    double coins = Held(kCoins);
    Rewards()->RewardFound();
    EXPECT_EQ(Held(kCoins), coins + 1) << "0.4 rounds to 0, the minimum is 1";
    EXPECT_EQ(found, std::vector<MiniRewardType>{type});
    EXPECT_FALSE(Rewards()->IsAnyRewardActive());
    Rewards()->RewardFound();
    EXPECT_EQ(found.size(), 1u) << "nothing shown, nothing found";

    struct Case {
        double amount, stat, mini, paid;
    };
    // The payout is amount x stat x mini, rounded and never below 1. So 10 x 1.5 x 2 pays 30, 10 x
    // 1 x 0 gives 0 and pays 1, and 7 x 1 x 0.5 = 3.5 pays 4.
    for (const Case c : {Case{10, 1, 1, 10}, Case{10, 1.5, 2, 30}, Case{10, 1, 0, 1}, Case{7, 1, 0.5, 4}}) {
        OnlyCoins(c.amount);
        Stats::MiniGameRewardsMlt.SetBaseValue(c.stat);
        App::balance->miniMultiplier = c.mini;
        Rewards()->TryShow();
        ASSERT_TRUE(Rewards()->IsAnyRewardActive());
        coins = Held(kCoins);
        Rewards()->RewardFound();
        EXPECT_EQ(Held(kCoins), coins + c.paid) << c.amount << " x " << c.stat << " x " << c.mini;
    }
    // TearDown restores the stat but not this multiplier, so it is set back to 1 here.
    App::balance->miniMultiplier = 1.0;
}

TEST_F(TimelineWorld, AnEmptyRewardListPaysNothingAndLogs) {
    Config().rewards.clear();
    // An empty list does not keep a reward from showing; it matters when the reward is found. The
    // find must still hide the reward, or it would go on blocking the next one.
    Rewards()->TryShow();
    ASSERT_TRUE(Rewards()->IsAnyRewardActive());
    const double coins = Held(kCoins);
    Rewards()->RewardFound();
    EXPECT_EQ(Held(kCoins), coins);
    EXPECT_FALSE(Rewards()->IsAnyRewardActive());
    EXPECT_TRUE(Logged("no reward to pay"));
}

TEST_F(TimelineWorld, TheSeagullFliesItsRouteOnceAndACatchPaysItsCurrency) {
    struct Case {
        int32_t ips;
        double mini, paid;
    };
    // The figures fit (1 + 10 x ips) x mini with a floor of 1: 31 x 2 = 62, 31 x 0 = 0 paid as 1,
    // and 301 x 1 = 301.
    for (const Case c : {Case{3, 2, 62}, Case{3, 0, 1}, Case{30, 1, 301}}) {
        SeagullOptions options;
        options.ipsMultiplier = c.ips;
        EXPECT_EQ(SeagullComponent::Payout(options, c.mini), c.paid) << c.ips << " x " << c.mini;
    }
    Seagull()->Show();
    ASSERT_TRUE(Seagull()->IsActive());
    const double coins = Held(kCoins);
    Seagull()->Collect();
    EXPECT_FALSE(Seagull()->IsActive());
    // The same 301 as in the last row above, this time paid into the inventory by a live seagull.
    EXPECT_EQ(Held(kCoins), coins + 301);
    Seagull()->Collect();
    EXPECT_EQ(Held(kCoins), coins + 301) << "caught once";

    // Left alone it reaches the end of its route and is gone.
    Seagull()->Show();
    game.Engine().Advance(120.0);
    EXPECT_FALSE(Seagull()->IsActive());
    // The distance is back at 0 and not left at the length of the route, so the next flight begins
    // at the start.
    EXPECT_EQ(Seagull()->DistanceTraveled(), 0.f);
}

TEST_F(TimelineWorld, WithoutABirdRouteTheSeagullStaysAwayAndSaysWhy) {
    std::vector<PathComponent*> birds;
    for (auto* path : PathManager::Paths())
        if (path->type == PathType::Bird) birds.push_back(path);
    // If the island had no bird route to begin with, the seagull staying away would prove nothing
    // about the missing route.
    ASSERT_FALSE(birds.empty());
    // The routes were gathered in a list first, so the registry is not changed while it is being
    // walked. The same list puts them back at the end of the test.
    for (auto* path : birds) PathManager::Unregister(path);
    Seagull()->Show();
    EXPECT_FALSE(Seagull()->IsActive());
    EXPECT_TRUE(Logged("No path with path type: Bird"));
    for (auto* path : birds) PathManager::Register(path);
}

// An entry ends at its start plus its seconds; the loop lasts until the latest end, and an end
// past the widest second does not wrap around into a short or negative loop.
TEST(TimelineEntries, AnEntryEndsAfterItsSecondsAndTheLoopLastsUntilTheLatestEnd) {
    struct Case {
        std::vector<Timeline::Entry> entries;
        std::vector<int64_t> ends;
        int32_t duration;
    };
    // The fourth row shows that neither order nor start decides the length: 30 + 10 = 40 and 0 +
    // 50 = 50 give 50. In the last row the end is 2147483647 + 5 = 2147483652, which needs 64
    // bits, while the 32-bit duration stops at 2147483647.
    const Case cases[] = {
        {{}, {}, 0},
        {{At(0, 0, TriggerType::Chest)}, {0}, 0},
        {{At(0, 5, TriggerType::Chest), At(30, 10, TriggerType::Seagull)}, {5, 40}, 40},
        {{At(30, 10, TriggerType::Seagull), At(0, 50, TriggerType::Monster)}, {40, 50}, 50},
        {{At(INT32_MAX, 5, TriggerType::Chest)}, {int64_t{INT32_MAX} + 5}, INT32_MAX},
    };
    for (const auto& c : cases) {
        Timeline timeline;
        timeline.entries = c.entries;
        std::vector<int64_t> ends;
        for (const auto& entry : timeline.entries) ends.push_back(entry.TimeEnd());
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(TimelinePlayer::Duration(timeline), c.duration);
    }
}

}  // namespace archipel::timeline_test
