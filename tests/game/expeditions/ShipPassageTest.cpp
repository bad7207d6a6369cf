/*
 * Runs the passing ship on simulated time and checks when it appears, what sends it away and what
 * a tap pays. The fixture rewrites the balance to a ten-second period and one certain reward of 25
 * coins, so a test can count seconds and coins. Tests advance the clock with Pass, then read the
 * ship and the player's inventory, both reached through static access to the running game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/App.h"
#include "core/configs/BalanceConfig.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/expeditions/ShipPassage.h"
#include "game/rewards/PathComponent.h"
#include "game/tutorial/TutorialData.h"
#include "tests/support/TestHost.h"

namespace archipel::ship_passage_test {

constexpr uint64_t kCoins = 100001;

// The home island after its intro, with the passing ship of the shipped game; its period is set
// short and its loot table to one known reward.
class ShipPassageWorld : public ::testing::Test {
protected:
    testing::TestGame game;

    void SetUp() override {
        game.Frames(60);
        ASSERT_NE(Ship(), nullptr);
        Ship()->Hide();
        // With the ship hidden and the timer at zero, the period is counted from the end of SetUp,
        // wherever the earlier frames had left it.
        Ship()->timer = 0.f;
        auto& options = App::balance->shipPassage;
        options.showEverySeconds = 10.f;
        options.rewards.entries.clear();
        auto coins = std::make_unique<ItemReward>();
        coins->item = ConfigRef<ItemConfig>(kCoins);
        coins->amount = 25;
        LootTableEntry entry;
        // The unique_ptr is empty after this move, so the item and amount have to be set before
        // it.
        entry.reward = Poly<Reward>(std::move(coins));
        entry.chance = 1.f;
        options.rewards.entries.push_back(std::move(entry));
    }
    static ShipPassage* Ship() { return ShipPassage::Current(); }
    void Pass(double seconds) { game.Engine().Advance(seconds); }
    // Looks only at the last 300 log lines, so call it soon after the event it is meant to find.
    static bool Logged(const std::string& part) {
        for (const auto& line : engine::EngineLog::Last(300))
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ShipPassageWorld, ItSailsInAfterItsPeriodKeepsCirclingAndATapPaysOnce) {
    // The two steps bracket the ten-second period: still away at 9.5 s, out at 10.5 s.
    Pass(9.5);
    EXPECT_FALSE(Ship()->IsActive());
    Pass(1.0);
    ASSERT_TRUE(Ship()->IsActive());
    ASSERT_NE(Ship()->Content(), nullptr);
    EXPECT_TRUE(Ship()->Content()->ActiveSelf());
    // Far longer than one lap: still there.
    Pass(600.0);
    EXPECT_TRUE(Ship()->IsActive());

    const double coins = App::Player->inventory.GetAmount(kCoins);
    Ship()->OnTap();
    EXPECT_FALSE(Ship()->IsActive());
    // A tap deactivates the content but keeps the object, which is why it can still be read here.
    EXPECT_FALSE(Ship()->Content()->ActiveSelf());
    EXPECT_EQ(App::Player->inventory.GetAmount(kCoins), coins + 25);
    Ship()->OnTap();
    EXPECT_EQ(App::Player->inventory.GetAmount(kCoins), coins + 25) << "tapped once";
    // Counted from the tap: 9 s is short of the period, 9 + 2 = 11 s is past it.
    Pass(9.0);
    EXPECT_FALSE(Ship()->IsActive()) << "the period starts again after the tap";
    Pass(2.0);
    EXPECT_TRUE(Ship()->IsActive());
}

TEST_F(ShipPassageWorld, NeverWhileATutorialRunsAndNotWithoutARoute) {
    TutorialData running;
    App::Player->tutorial.currentTutorial = &running;
    // Covers three whole periods, so the ship is refused more than once. The last refusal falls
    // near 30 s and the next try near 40 s, which the 11 s below reach at 46 s.
    Pass(35.0);
    EXPECT_FALSE(Ship()->IsActive());
    App::Player->tutorial.currentTutorial = nullptr;
    Pass(11.0);
    EXPECT_TRUE(Ship()->IsActive()) << "one period after the refused try";
    App::Player->tutorial.currentTutorial = &running;
    Pass(0.1);
    EXPECT_FALSE(Ship()->IsActive()) << "a tutorial that starts sends it away";
    App::Player->tutorial.currentTutorial = nullptr;
    Ship()->Hide();

    std::vector<PathComponent*> routes;
    for (auto* path : PathManager::Paths())
        if (path->type == Ship()->pathType) routes.push_back(path);
    // The routes are gathered in a list of their own first, so that unregistering does not change
    // the collection while it is being walked.
    for (auto* path : routes) PathManager::Unregister(path);
    Pass(11.0);
    EXPECT_FALSE(Ship()->IsActive());
    EXPECT_TRUE(Logged("No path with path type: Ship_Around_Island"));
    for (auto* path : routes) PathManager::Register(path);
}

TEST_F(ShipPassageWorld, AnEmptyLootTablePaysNothing) {
    // An empty table does not keep the ship away: it still sails in and a tap still dismisses it,
    // only without a payment.
    App::balance->shipPassage.rewards.entries.clear();
    Pass(11.0);
    ASSERT_TRUE(Ship()->IsActive());
    const double coins = App::Player->inventory.GetAmount(kCoins);
    Ship()->OnTap();
    EXPECT_FALSE(Ship()->IsActive());
    EXPECT_EQ(App::Player->inventory.GetAmount(kCoins), coins);
}

}  // namespace archipel::ship_passage_test
