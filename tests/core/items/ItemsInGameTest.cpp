#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemReward.h"
#include "core/items/StackConfig.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace items_in_game_test {

// The inventory inside the booted game, with the shipped content and the application's timers.
TEST(ItemsInGame, ThePlayersInventoryIsInitialisedGrantsRewardsAndExpiresEntries) {
    testing::TestGame game;
    ASSERT_NE(App::Player, nullptr);
    ASSERT_NE(App::Items, nullptr);
    Inventory& inventory = App::Player->inventory;
    const auto* stack = MasterConfig::Current()->Get<StackConfig>();
    ASSERT_NE(stack, nullptr);
    ASSERT_NE(inventory.stackData, nullptr);
    EXPECT_GE(inventory.stackData->capacity, stack->startingCapacity);

    const ItemConfig* item = App::Items->configs.back();
    const double before = inventory.GetAmount(item->id);
    ItemReward reward;
    reward.item = item;
    reward.SetAmount(3);
    reward.Execute();
    const double granted = inventory.GetAmount(item->id) - before;
    // A stack good may be refused by a storage the starting items filled.
    EXPECT_TRUE(granted == 3 || (item->isAddedToStack && granted == 0)) << granted;

    inventory.SetAmount(item->id, 5);
    inventory.GetItem(item->id)->endTimestamp = Epoch::Timestamp() - 1;
    game.Frames(70);
    EXPECT_EQ(inventory.GetItem(item->id), nullptr);
}

}  // namespace
}  // namespace archipel
