/*
 * Checks how quests are presented: the text and bar of a slot, the buttons a row offers, the quest
 * window with its Claim and Go actions, and the badges in the menu. A slot is built from a quest
 * bound to its task, whose target turns the counted progress into text and a fraction, while the
 * quest's state picks the parts that are shown. The window tests let some frames run after opening
 * the window before they look for it, then press buttons by action and quest name. Quest progress
 * itself comes from real sales and buildings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/items/ItemAmount.h"
#include "core/save/Player.h"
#include "core/ui/Indicator.h"
#include "core/ui/WindowManager.h"
#include "game/player/AchievementsIndicator.h"
#include "game/quests/QuestIndicator.h"
#include "game/quests/QuestsManager.h"
#include "game/quests/SellGoodsQuest.h"
#include "game/quests/UIQuestList.h"
#include "game/quests/UIQuestSlot.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel::quest_windows_test {

using testing::TestGame;

constexpr uint64_t kGrowingVillage = 700002;
constexpr uint64_t kSellStone = 710202;

QuestsManager& Quests() {
    return App::Player->quests;
}

// Rows are keyed by the quest id written in decimal. The pointer leads into the display that was
// passed in, so it must not be used once that display is replaced or gone; nullptr means the quest
// has no row.
const DisplayRow* RowOf(const WindowDisplay& display, uint64_t questID) {
    for (const auto* row : display.AllRows())
        if (row->key == std::to_string(questID)) return row;
    return nullptr;
}

TEST(QuestSlot, ATargetOfZeroShowsNoProgressAndNeverDivides) {
    TestGame game;
    SellGoodsQuest task;
    task.id = 5;
    // A target of zero would make the fraction 3 / 0. The text has to be empty and the bar 0
    // instead.
    task.target = 0.0;
    task.title = "quest_sell_wood_title";
    task.itemToSell = ConfigRef<ItemConfig>(content_ids::kWood);
    QuestData quest;
    quest.SetID(5);
    // The quest keeps a pointer to the task, as the changed target further down shows. The task is
    // declared first and so outlives the quest.
    quest.BindTask(&task);
    quest.progress = 3.0;
    EXPECT_EQ(UIQuestSlot::ProgressText(quest), "");
    EXPECT_EQ(quest.ProgressBarVal(), 0.0f);
    quest.state = QuestState::InProgress;
    const auto row =
        UIQuestSlot::Row(quest, DisplayButton::Make("Claim", "Claim"), DisplayButton::Make("Go", "Go"));
    EXPECT_FALSE(row.progress.has_value());
    EXPECT_TRUE(row.progressText.empty());
    ASSERT_EQ(row.buttons.size(), 1u);
    EXPECT_EQ(row.buttons[0].button, "Go");
    // The button was handed in without arguments. The row adds the quest's name, which here is the
    // middle part of the title key quest_sell_wood_title.
    EXPECT_EQ(row.buttons[0].args, std::vector<std::string>{"sell_wood"});

    // Changing the task is enough, as the bound quest reads the target each time it is asked: 3 of
    // 5 is 0.6.
    task.target = 5.0;
    EXPECT_EQ(UIQuestSlot::ProgressText(quest), "3/5");
    EXPECT_FLOAT_EQ(quest.ProgressBarVal(), 0.6f);
}

// The parts of a row follow the quest's state: the active content with its slider and (for a kind
// with a place to go) the go button, or the claimable content with the claim button; one reward
// icon per reward, in order.
TEST(QuestSlot, ThePartsOfARowFollowTheQuestsState) {
    TestGame game;
    struct Case {
        const char* what;
        uint64_t task;
        QuestState state;
        double progress;
        // These flags are filled by position in the table below, so their order matters: active
        // and claimable content, then slider, claim button and go button.
        bool active, claimable, slider, claim, go;
        std::vector<uint64_t> rewardItems;
    };
    // Selling has a place to go and building has none, so two quests in progress differ in the go
    // flag alone. Claimable quests show neither slider nor go button.
    const Case cases[] = {
        {"selling, in progress", 710102, QuestState::InProgress, 2, true, false, true, false, true, {100001}},
        {"selling, claimable", 710102, QuestState::Calimable, 5, false, true, false, true, false, {100001}},
        {"building, in progress",
         710101,
         QuestState::InProgress,
         0,
         true,
         false,
         true,
         false,
         false,
         {100001, 100003}},
        {"two lumberyards, claimable",
         710103,
         QuestState::Calimable,
         2,
         false,
         true,
         false,
         true,
         false,
         {100002}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A quest built by hand and not added to the player's active ones, so state and progress
        // can be set freely without the manager reacting. Its task is the real one from the
        // content.
        QuestData quest;
        quest.SetID(c.task);
        quest.state = c.state;
        quest.progress = c.progress;
        quest.BindTask(Quests().GetTaskByID(c.task));
        ASSERT_NE(quest.Task(), nullptr);
        UIQuestSlot slot;
        slot.Set(quest, DisplayButton::Make("Claim", "Claim"), DisplayButton::Make("Go", "Go"));
        EXPECT_EQ(slot.contentActive, c.active);
        EXPECT_EQ(slot.contentClaimable, c.claimable);
        EXPECT_EQ(slot.progress.has_value(), c.slider);
        EXPECT_EQ(slot.BtnClaim() != nullptr, c.claim);
        EXPECT_EQ(slot.BtnGo() != nullptr, c.go);
        std::vector<uint64_t> items;
        for (const auto& icon : slot.rewardIcons) items.push_back(icon.itemID);
        EXPECT_EQ(items, c.rewardItems);
        const auto row = slot.Row();
        // The row must carry exactly the buttons the slot shows: one for the claim, one for the
        // go, and no disabled leftovers.
        EXPECT_EQ(row.buttons.size(), (c.claim ? 1u : 0u) + (c.go ? 1u : 0u));
        EXPECT_EQ(row.label, slot.txtTitle);
        EXPECT_FALSE(slot.txtTitle.empty());
        EXPECT_EQ(slot.txtTitle.find("[!!!]"), std::string::npos);
    }
}

TEST(QuestWindow, RowsShowProgressOrTheClaimAndTheBadgeCountsWhatIsLeft) {
    TestGame game;
    // Forced claims skip the actual work and run the first line to its end, where the manager
    // moves on to the next line by itself.
    while (Quests().currentQuestlineID != kGrowingVillage)
        ASSERT_TRUE(Quests().activeQuests.front().Claim(true));
    ASSERT_TRUE(Quests().activeQuests.front().Claim(true));  // the quarry: two quests follow
    ASSERT_EQ(Quests().activeQuests.size(), 2u);
    // Two quests are active and none can be claimed, so the badge gives a number and no check
    // mark.
    EXPECT_FALSE(UIQuestList::MenuIndicator().checkmark);
    EXPECT_EQ(UIQuestList::MenuIndicator().count, 2);

    // The stone is added first because the exchange takes it out of the inventory. The quest
    // counts what is sold, here 4 of 10, hence the bar at 0.4.
    App::Player->inventory.AddItem(content_ids::kStone, 4);
    App::Player->inventory.ExchangeItems({content_ids::kStone, 4}, {content_ids::kCoins, 4});
    WindowManager::Instance()->Open(WindowID::Quests);
    game.Frames(30);
    auto* list = game.Engine().FindObjectOfType<UIQuestList>(true);
    ASSERT_NE(list, nullptr);
    auto& window = *list;
    auto display = window.Display();
    const DisplayRow* stone = RowOf(display, kSellStone);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->progressText, "4/10");
    ASSERT_TRUE(stone->progress.has_value());
    EXPECT_FLOAT_EQ(*stone->progress, 0.4f);
    EXPECT_FALSE(stone->label.empty());
    EXPECT_NE(stone->value.find("60"), std::string::npos) << "its reward: " << stone->value;

    // 4 + 6 reaches the target of 10, which turns the badge from a number into a check mark.
    App::Player->inventory.AddItem(content_ids::kStone, 6);
    App::Player->inventory.ExchangeItems({content_ids::kStone, 6}, {content_ids::kCoins, 6});
    EXPECT_TRUE(UIQuestList::MenuIndicator().checkmark);
    display = window.Display();
    // Looked up again, since the earlier pointer led into the display that has just been replaced.
    stone = RowOf(display, kSellStone);
    ASSERT_NE(stone, nullptr);
    EXPECT_FALSE(stone->progress.has_value()) << "a claimable quest shows its claim instead";
    ASSERT_EQ(stone->buttons.size(), 1u);
    EXPECT_EQ(stone->buttons[0].button, "Claim");

    // The press goes through the window as a player's would. Its claim removes the quest, so the
    // same press right after finds nothing to act on.
    ASSERT_TRUE(window.Press("Claim", {"sell_stone"}).Ok());
    EXPECT_FALSE(UIQuestList::MenuIndicator().checkmark);
    EXPECT_EQ(UIQuestList::MenuIndicator().count, 1) << "the remaining active quest";
    EXPECT_FALSE(window.Press("Claim", {"sell_stone"}).Ok()) << "gone";
}

TEST(QuestWindow, GoRaisesItsEventClosesTheQuestsAndOpensThePlace) {
    TestGame game;
    // The lumberyard quest has no go button, so it is claimed by force to bring up the wood sale,
    // which has one.
    ASSERT_TRUE(Quests().activeQuests.front().Claim(true));  // now selling wood
    int clicked = 0;
    Subscription s(Events::OnQuestGoClicked, [&] { ++clicked; });
    auto& windows = *WindowManager::Instance();
    windows.Open(WindowID::Quests);
    game.Frames(30);
    auto* list = game.Engine().FindObjectOfType<UIQuestList>(true);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Press("Go", {"sell_wood"}).Ok());
    game.Frames(90);  // the camera moves to the storage first
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(windows.IsOpened(WindowID::Quests));
    EXPECT_TRUE(windows.IsOpened(WindowID::StackPopup));
}

}  // namespace archipel::quest_windows_test

namespace archipel::quest_windows_test {

TEST(QuestMenuBadges, TheQuestBadgeCountsOrChecksAndTheAchievementBadgeChecksWhatCanBeClaimed) {
    TestGame game;
    // Gives the menu objects some frames to start before they are searched for and their badges
    // read.
    game.Frames(5);
    auto* quests = game.Engine().FindObjectOfType<QuestIndicator>(true);
    auto* achievements = game.Engine().FindObjectOfType<AchievementsIndicator>(true);
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(achievements, nullptr);
    auto* questBadge = quests->gameObject().GetComponent<Indicator>();
    auto* achievementBadge = achievements->gameObject().GetComponent<Indicator>();
    ASSERT_NE(questBadge, nullptr);
    ASSERT_NE(achievementBadge, nullptr);
    EXPECT_EQ(questBadge->txtValue, "1");
    EXPECT_FALSE(questBadge->checkmark);
    EXPECT_FALSE(achievementBadge->IsVisible());

    // Tries the slots in turn until one takes a lumberyard, which fulfils the first quest.
    for (int32_t slot = 0; slot < 40; ++slot) {
        App::Player->levels.BuyLevelSlot(slot, false);
        if (App::Player->generators.Buy(content_ids::kLumberyard, slot, false)) break;
    }
    // No frame runs between the purchase and this check, so the badge has to follow the event and
    // not wait for an update.
    EXPECT_TRUE(questBadge->checkmark);
    // Ten is the first threshold of this achievement. Before it the badge was hidden altogether.
    for (int i = 0; i < 10; ++i) Events::OnExpeditionCompleted.Raise(241001);
    EXPECT_TRUE(achievementBadge->checkmark);
}

}  // namespace archipel::quest_windows_test
