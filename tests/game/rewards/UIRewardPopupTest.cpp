/*
 * Checks the popup that shows a list of rewards and grants them a few frames after it has opened.
 * A test builds rewards as locals, opens the popup, hands it pointers to them and runs frames; the
 * inventory and the popup's icons then tell what was granted and shown. Set is what arms a grant,
 * and a list that arrives while the popup is busy waits in a queue that empties one batch per
 * reopening. Expected totals include the fresh game's stock of 10 gems and 50 coins.
 */
#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/items/Inventory.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "core/ui/WindowDisplay.h"
#include "core/ui/WindowManager.h"
#include "game/rewards/UIRewardPopup.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace u_i_reward_popup_test {

using namespace content_ids;

// A reward with a fixed amount; the amount type stays at its default, unlike in the random test
// below.
ItemReward Constant(uint64_t item, double amount) {
    ItemReward r;
    r.item = ConfigRef<ItemConfig>(item);
    r.amount = amount;
    return r;
}

class RewardPopupTest : public ::testing::Test {
protected:
    testing::TestGame game;
    WindowManager& windows() { return *WindowManager::Instance(); }
    // The order is open first, then Set. The popup gets plain pointers, so the rewards have to be
    // locals of the test that stay alive while the frames run. The result may be null, as EXPECT
    // doesn't stop the helper.
    UIRewardPopup* OpenWith(const std::vector<const Reward*>& rewards) {
        auto* popup = windows().Open<UIRewardPopup>();
        EXPECT_NE(popup, nullptr);
        if (popup) popup->Set(rewards);
        return popup;
    }
    double Held(uint64_t id) { return App::Player->inventory.GetAmount(id); }
};

TEST_F(RewardPopupTest, GrantsLastToFirstShortlyAfterItAppears) {
    auto a = Constant(kWood, 1), b = Constant(kStone, 2), c = Constant(kGems, 3);
    std::vector<uint64_t> changed;
    // Records the order of the inventory changes, which the final amounts alone couldn't show.
    Events::OnItemChanged.Subscribe([&](uint64_t id) { changed.push_back(id); });
    auto* popup = OpenWith({&a, &b, &c});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(changed.empty()) << "nothing is granted before the popup shows";
    game.Frames(10);
    // The reverse of the order given to Set.
    EXPECT_EQ(changed, (std::vector<uint64_t>{kGems, kStone, kWood}));
    EXPECT_DOUBLE_EQ(Held(kWood), 1);
    // 10 gems at the start plus the 3 granted.
    EXPECT_DOUBLE_EQ(Held(kGems), 13);
    // More frames with the popup still open would bring a second grant to light.
    game.Frames(30);
    EXPECT_DOUBLE_EQ(Held(kGems), 13) << "granted once";
}

TEST_F(RewardPopupTest, ShowsAsManyAsItHasIconsAndGrantsThemAll) {
    auto a = Constant(kWood, 1), b = Constant(kStone, 1), c = Constant(kGems, 1), d = Constant(kCoins, 1);
    auto* popup = OpenWith({&a, &b, &c, &d});
    ASSERT_NE(popup, nullptr);
    // Four rewards against three icons. The coins are the one without a picture and must be
    // granted all the same, from 50 to 51.
    ASSERT_EQ(popup->icons.size(), 3u);
    for (auto& icon : popup->icons) EXPECT_TRUE(icon.visible);
    EXPECT_EQ(popup->icons[2].itemID, kGems);
    game.Frames(10);
    EXPECT_DOUBLE_EQ(Held(kCoins), 51);
}

TEST_F(RewardPopupTest, APlayerSeesEachRewardItGrantsWithItsAmount) {
    auto a = Constant(kWood, 3), b = Constant(kCoins, 250), c = Constant(kGems, 1), d = Constant(kStone, 2);
    auto* popup = OpenWith({&a, &b});
    ASSERT_NE(popup, nullptr);
    game.Frames(10);
    // The display is read after the grant, so the rows have to stay up once the rewards have been
    // paid out.
    WindowDisplay shown = popup->Display();
    EXPECT_EQ(shown.layout, WindowLayout::Reward);
    ASSERT_EQ(shown.AllRows().size(), 2u);
    EXPECT_EQ(shown.AllRows()[0]->itemID, kWood);
    EXPECT_EQ(shown.AllRows()[0]->value, "x3");
    EXPECT_EQ(shown.AllRows()[1]->itemID, kCoins);
    EXPECT_EQ(shown.AllRows()[1]->value, "x250");
    EXPECT_FALSE(shown.AllRows()[1]->label.empty());
    ASSERT_NE(shown.FindButton("Claim"), nullptr);
    ASSERT_TRUE(popup->Press("Claim").Ok());
    // Claim has to finish closing before the popup is used again, otherwise the next list would be
    // queued instead of shown.
    game.Frames(30);

    // More rewards than icons: the rest is counted in words.
    popup = OpenWith({&a, &b, &c, &d});
    ASSERT_NE(popup, nullptr);
    game.Frames(10);
    shown = popup->Display();
    EXPECT_EQ(shown.AllRows().size(), 3u);
    // Four rewards less three rows leave 1, and the text has to name that number.
    EXPECT_NE(shown.text.find("1"), std::string::npos) << shown.text;
}

TEST_F(RewardPopupTest, ReopeningWithoutSetGrantsNothing) {
    auto a = Constant(kWood, 4);
    auto* popup = OpenWith({&a});
    game.Frames(10);
    windows().Close(*popup);
    game.Frames(5);
    // Opened without a Set, so it must not find the list of the previous opening. The wood stays
    // at 4; a second grant would make it 8.
    windows().Open<UIRewardPopup>();
    game.Frames(10);
    EXPECT_DOUBLE_EQ(Held(kWood), 4);
}

TEST_F(RewardPopupTest, APausedGameDoesNotDelayTheGrant) {
    auto a = Constant(kWood, 2);
    // Stops the scaled game time before the popup opens, so a grant that waited on that time would
    // never come.
    game.Engine().SetTimeScale(0);
    OpenWith({&a});
    game.Frames(10);
    EXPECT_DOUBLE_EQ(Held(kWood), 2);
}

TEST_F(RewardPopupTest, ARandomAmountIsDrawnOnceSoTheShownAmountIsGranted) {
    ItemReward random;
    random.item = ConfigRef<ItemConfig>(kCoins);
    random.amountType = ItemReward::AmountType::Random;
    random.amountMin = 1;
    random.amountMax = 1000;
    auto* popup = OpenWith({&random});
    // Read before any frame has run, which proves that the amount is already drawn by Set. Drawing
    // it again at the grant would pay something other than what the player saw.
    const double shown = popup->icons[0].amount;
    game.Frames(10);
    EXPECT_DOUBLE_EQ(Held(kCoins), 50 + shown);
    EXPECT_DOUBLE_EQ(popup->icons[0].amount, shown);
}

// Two batches of 5 stone wait, one from Show and one from Set. Each closing lets the next one open
// the popup, so the stone goes to 5 and then to 10, and the queue ends empty.
TEST_F(RewardPopupTest, RewardsArrivingWhileThePopupIsBusyAreQueuedNotLost) {
    auto a = Constant(kWood, 1), b = Constant(kStone, 5);
    auto* popup = OpenWith({&a});
    game.Frames(10);
    UIRewardPopup::Show({&b});  // the popup is open and has granted its own list
    EXPECT_EQ(UIRewardPopup::QueuedBatches(), 1u);
    popup->Set({&b});  // a caller that sets the open popup again is queued as well
    EXPECT_EQ(UIRewardPopup::QueuedBatches(), 2u);
    windows().Close(*popup);
    // Enough frames for the closing, the reopening with the next batch and its grant.
    game.Frames(120);
    EXPECT_DOUBLE_EQ(Held(kStone), 5) << "the first queued batch opened the popup again";
    windows().Close(*popup);
    game.Frames(120);
    EXPECT_DOUBLE_EQ(Held(kStone), 10);
    EXPECT_EQ(UIRewardPopup::QueuedBatches(), 0u);
}

TEST_F(RewardPopupTest, AnEmptyListShowsNothingAndGrantsNothing) {
    auto* popup = OpenWith({});
    game.Frames(10);
    for (auto& icon : popup->icons) EXPECT_FALSE(icon.visible);
    // The 50 coins of a fresh game, untouched.
    EXPECT_DOUBLE_EQ(Held(kCoins), 50);
}

}  // namespace u_i_reward_popup_test
}  // namespace archipel
