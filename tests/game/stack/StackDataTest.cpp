/*
 * Covers the rules of the storage itself: when goods are accepted, what takes up room, what
 * capacity a loaded game gets and what an upgrade costs and adds. Goods enter the player's
 * inventory, which consults its stack data for room, and StackData::ItemsCount gives the total
 * that is compared with the capacity. The load test boots its own two games in turn over one
 * folder, because it needs a save followed by a fresh start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/Events.h"
#include "core/items/ItemReward.h"
#include "core/ui/UINotEnoughPopup.h"
#include "engine/Platform.h"
#include "tests/game/stack/StackTestGame.h"

namespace archipel::stack_test {
namespace stack_data_test {

using StorageRules = StackTestGame;

ItemReward Reward(uint64_t item, double amount) {
    ItemReward r;
    r.item = ConfigRef<ItemConfig>(item);
    r.amount = amount;
    return r;
}

TEST_F(StorageRules, AStorageWithRoomTakesAWholeRewardThenRefusesUntilGoodsAreSold) {
    Stack().capacity = 10;
    ASSERT_TRUE(Held().AddItem(kWood, 9));
    auto five = Reward(kStone, 5);
    // Room is judged before the goods go in, not by the resulting total: at 9 of 10 the whole
    // reward of 5 is taken and the storage ends at 14.
    EXPECT_TRUE(five.Execute(Held()));
    EXPECT_EQ(Stored(), 14);
    EXPECT_TRUE(Stack().IsFull(Held()));

    EXPECT_FALSE(Held().AddItem(kWood, 1));
    EXPECT_FALSE(Held().AddItem(kFish, 1));
    EXPECT_EQ(Stored(), 14);
    EXPECT_TRUE(Held().AddItem(kCoins, 1)) << "currencies do not take room";

    // Selling 5 leaves 9, which is below 10 again, so exactly one more unit brings it to the
    // limit.
    ASSERT_TRUE(StackData::Sell(Held(), kStone, 5));
    EXPECT_TRUE(Held().AddItem(kFish, 1));
    EXPECT_EQ(Stored(), 10);
}

TEST_F(StorageRules, KindsOfGoodsShareOneCapacity) {
    Stack().capacity = 10;
    ASSERT_TRUE(Held().AddItem(kWood, 6));
    ASSERT_TRUE(Held().AddItem(kStone, 4));
    // 6 + 4 = 10 is full although neither kind reaches the capacity alone, and a third kind is
    // refused too.
    EXPECT_TRUE(Stack().IsFull(Held()));
    EXPECT_FLOAT_EQ(Stack().Progress(Held()), 1.f);
    EXPECT_FALSE(Held().AddItem(kFish, 1));
}

TEST(StorageOnLoad, ASmallerSavedCapacityIsLiftedToTheStartingOneALargerOneKept) {
    struct Case {
        double saved;
        double loaded;
    };
    // The loaded capacity is the larger of the saved one and the starting 20: 5 becomes 20, while
    // 35 stays.
    for (const Case c : {Case{5, 20}, Case{20, 20}, Case{35, 35}}) {
        testing::TempFolder folder;
        {
            // The inner scope ends this game before the next one boots. The folder is declared
            // outside it, so the save survives for the second game to read.
            testing::TestGame game(folder.Path());
            App::Player->inventory.stackData->capacity = c.saved;
            App::Save();
            game.Engine().Quit();
        }
        testing::TestGame again(folder.Path());
        EXPECT_EQ(App::Player->inventory.stackData->capacity, c.loaded) << "saved " << c.saved;
        // The inventory reads the saved record into the storage's own kind, which can upgrade.
        StackData* loaded = StackData::Of(App::Player->inventory);
        ASSERT_NE(loaded, nullptr) << "saved " << c.saved;
        EXPECT_TRUE(loaded->Upgrade(false));
    }
}

TEST_F(StorageRules, EveryUpgradeCostsTheSamePriceAndAddsSlotsPerLevel) {
    // The sums below rest on these configured values, so a changed config stops the test here with
    // a clear reason.
    ASSERT_EQ(Config().slotsPerLevel, 10);
    ASSERT_EQ(Config().upgradePrice.amount, 150);
    Held().AddItem(kCoins, 1000);  // 1050
    std::vector<int32_t> raised;
    Subscription watch(Events::OnStackUpgraded, [&](StackData& data) { raised.push_back(data.level); });

    // The price stays flat while capacity grows by 10 a level: 30, 40, 50. Three upgrades leave
    // 1050 - 450 = 600 coins.
    for (int i = 1; i <= 3; ++i) {
        const Price price = Stack().UpgradePrice();
        EXPECT_EQ(price.currency.id, kCoins);
        EXPECT_EQ(price.amount, 150) << "upgrade " << i;
        ASSERT_TRUE(Stack().Upgrade(true));
        EXPECT_EQ(Stack().level, i);
        EXPECT_EQ(Stack().capacity, 20 + 10 * i);
    }
    EXPECT_EQ(Held().GetAmount(kCoins), 1050 - 3 * 150);
    EXPECT_EQ(raised, (std::vector<int32_t>{1, 2, 3}));

    // The cast is unchecked and relies on the test game running with the local analytics service.
    // The level is sent as text, hence the string comparison.
    auto& analytics = static_cast<engine::LocalAnalytics&>(*game.Engine().Services().analytics);
    std::vector<std::string> levels;
    for (const auto& e : analytics.Events())
        if (e["event"] == "stack_upgraded") levels.push_back(e["params"]["level"].get<std::string>());
    EXPECT_EQ(levels, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(StorageRules, AnUnaffordableUpgradeOpensTheNotEnoughWindowAndChangesNothing) {
    ASSERT_EQ(Held().GetAmount(kCoins), 50);
    int raised = 0;
    Subscription watch(Events::OnStackUpgraded, [&](StackData&) { ++raised; });
    auto* popup = Windows().Get<UINotEnoughPopup>();
    ASSERT_NE(popup, nullptr);
    if (!popup->FindWrapper(kCoins)) {
        // What the popup says about coins is authored; a plain entry will do here.
        ContentWrapper coins;
        coins.itemConfig = ConfigRef<ItemConfig>(kCoins);
        coins.windowToOpen = WindowID::StackPopup;
        popup->wrappers.push_back(coins);
    }
    EXPECT_FALSE(Stack().Upgrade(true));
    // The window is given two frames to open before it is looked for.
    game.Frames(2);
    EXPECT_TRUE(Windows().IsOpened(WindowID::NotEnoughPopup));
    // The window is told the full price of 150, not the 100 coins that are lacking.
    EXPECT_EQ(popup->missing, (ItemAmount{kCoins, 150}));
    EXPECT_EQ(Stack().level, 0);
    EXPECT_EQ(Stack().capacity, 20);
    EXPECT_EQ(Held().GetAmount(kCoins), 50);
    EXPECT_EQ(raised, 0);
}

TEST_F(StorageRules, AnUpgradeWithoutPayingIsFree) {
    // With 50 coins a paid upgrade would be refused, so success here shows that the price is
    // skipped altogether.
    EXPECT_TRUE(Stack().Upgrade(false));
    EXPECT_EQ(Stack().capacity, 30);
    EXPECT_EQ(Held().GetAmount(kCoins), 50);
}

}  // namespace
}  // namespace archipel::stack_test
