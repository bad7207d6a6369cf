/*
 * Drives the research windows of a running test game as a player would, and compares what they
 * display with the player's researches and inventory. Two fixtures boot the game: one opens the
 * research tree, the other puts buildings on slots and reads the upgrade list and the menu badges.
 * The tests change the stock or press buttons, run frames so that windows and badges can catch up,
 * then look again. A display is returned by value, so a change is seen by taking a new one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/WindowManager.h"
#include "core/ui/Indicator.h"
#include "game/generators/UINewBuildingInfoPopup.h"
#include "game/researches/ResearchIndicator.h"
#include "game/researches/UIResearchPanel.h"
#include "game/researches/UIResearchTreePanel.h"
#include "game/researches/UIResearchTreePopup.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace research_windows_test {

using content_ids::kUnlockFishingHut;
constexpr uint64_t kPoints = content_ids::kResearchPoints;

// The shipped research tree opened as the player opens it.
class ResearchWindows : public ::testing::Test {
protected:
    // Declared before `windows` because members are initialised in this order: the game is already
    // up when Instance() is called.
    testing::TestGame game;
    WindowManager& windows = *WindowManager::Instance();
    UIResearchTreePanel* panel = nullptr;

    // Frames run before the opening and again after it, so the panel is read once the game has had
    // time to settle. A failed ASSERT here makes the test framework skip the test body, which is
    // why the tests use `panel` without a null check.
    void SetUp() override {
        game.Frames(30);
        ASSERT_TRUE(windows.Open(WindowID::ResearchTreePanel));
        game.Frames(30);
        panel = windows.Get<UIResearchTreePanel>();
        ASSERT_NE(panel, nullptr);
    }

    // Returns null when no row has that key. The row is reached through `shown`, so callers keep
    // the display in a local variable while they read it.
    const DisplayRow* Node(const WindowDisplay& shown, const std::string& name) {
        for (const auto* row : shown.AllRows())
            if (row->key == name) return row;
        return nullptr;
    }
};

// Looks at one display for the three states of a node: done, open and locked. Each lookup is
// asserted non-null first, since the checks after it dereference the row.
TEST_F(ResearchWindows, TheTreeShowsTiersAndLocksNodesUntilTheirPrerequisitesAreDone) {
    const WindowDisplay shown = panel->Display();
    ASSERT_GE(shown.sections.size(), 3u);
    EXPECT_EQ(shown.sections[0].title, "Tier 1");

    const DisplayRow* done = Node(shown, "unlock_lumberyard");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->value, "Researched");
    EXPECT_FALSE(done->progress) << "a completed node shows no bar";

    const DisplayRow* open = Node(shown, "unlock_fishing_hut");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->enabled);
    EXPECT_EQ(open->progressText, "0/3");

    const DisplayRow* locked = Node(shown, "unlock_smokehouse");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->enabled);
    EXPECT_NE(locked->whyNot.find("Fishing Hut"), std::string::npos) << locked->whyNot;
    // The locked node is pressed too: a row that merely looks disabled could still open the popup.
    EXPECT_NE(panel->Press("Open", {"unlock_smokehouse"}).status, PressStatus::Pressed);
    EXPECT_FALSE(windows.IsOpened(WindowID::ResearchTreePopup));
}

TEST_F(ResearchWindows, ThePopupAddsPointsAndAnnouncesTheBuildingItUnlocks) {
    ASSERT_EQ(panel->Press("Open", {"unlock_fishing_hut"}).status, PressStatus::Pressed);
    game.Frames(30);
    auto* popup = windows.Get<UIResearchTreePopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(windows.IsOpened(WindowID::ResearchTreePopup));
    EXPECT_EQ(popup->researchID, kUnlockFishingHut);

    WindowDisplay shown = popup->Display();
    // Asserted rather than expected, because the next lines index up to buttons[2].
    ASSERT_EQ(shown.buttons.size(), 3u);
    EXPECT_EQ(shown.buttons[0].label, "Use <sprite=4> 1");
    EXPECT_EQ(shown.buttons[2].label, "Fill <sprite=2> 30");
    EXPECT_FALSE(shown.buttons[1].enabled) << "several points need them held";

    // Without a point to spend, "Use 1" says so through the not-enough window.
    App::Player->inventory.SetAmount(kPoints, 0);
    // With nothing held the press has to fail and report exactly the shortfall: one point wanted,
    // none there, so one missing.
    EXPECT_EQ(popup->Press("AddOne").status, PressStatus::Failed);
    EXPECT_EQ(windows.Get<UINotEnoughPopup>()->missing, (ItemAmount{kPoints, 1}));
    windows.Close(WindowID::NotEnoughPopup, true);
    game.Frames(30);
    // Reopens the popup if the detour through the not-enough window left it closed, so the test
    // works whichever way that window treats the one beneath it.
    if (!windows.IsOpen(*popup)) windows.Open(*popup);
    game.Frames(30);

    App::Player->inventory.SetAmount(kPoints, 8);
    // Eight points are held and eight presses spend them one by one. The first press that fails
    // ends the test and prints its index.
    for (int i = 0; i < 8; ++i) ASSERT_EQ(popup->Press("AddOne").status, PressStatus::Pressed) << i;
    EXPECT_TRUE(App::Player->researches.IsCompleted(kUnlockFishingHut));
    EXPECT_TRUE(popup->Display().buttons.empty()) << "no buttons once researched";
    // The announcement is looked for after some frames, not straight after the last press.
    game.Frames(30);
    EXPECT_TRUE(windows.IsOpened(WindowID::NewBuildingInfoPopup));
}

}  // namespace research_windows_test
}  // namespace archipel

namespace archipel {
namespace research_windows_test {

// The upgrade list of the home island with three buildings standing.
class ResearchUpgradeList : public ::testing::Test {
protected:
    testing::TestGame game;
    WindowManager& windows = *WindowManager::Instance();

    // Buys the slot first if it isn't owned yet, then puts the building on it. An ASSERT in a
    // helper leaves just the helper, so the test body carries on after a failure here.
    void Build(int32_t slot, uint64_t kind) {
        auto& player = *App::Player;
        if (!player.levels.IsSlotBought(slot)) {
            ASSERT_TRUE(player.levels.BuyLevelSlot(slot, false));
        }
        ASSERT_TRUE(player.generators.Buy(kind, slot, false));
    }
    // Copies the keys in display order, so the result outlives the local display it was read from.
    std::vector<std::string> Rows(const UIWindow& panel) {
        std::vector<std::string> keys;
        const WindowDisplay shown = panel.Display();
        for (const auto* row : shown.AllRows()) keys.push_back(row->key);
        return keys;
    }
};

TEST_F(ResearchUpgradeList, AffordableFirstCheaperFirstAndTheOrderHoldsWhileOpen) {
    game.Frames(30);
    // The buildings go up as lumberyard, berry farm, quarry on slots 1, 2 and 0. Neither that
    // order nor the slot order equals the list expected below, so a panel that doesn't sort fails.
    Build(1, 400001);  // lumberyard
    Build(2, 400003);  // berry farm
    Build(0, 400002);  // quarry
    auto& player = *App::Player;
    // The quarry's research is further along, so its next point costs more.
    player.researches.datas.at(610203).expPoints = 4;
    player.inventory.SetAmount(content_ids::kResearchPoints, 10);
    // Two wood pay for the lumberyard's first point and leave too little for its second. The
    // checks after the purchase depend on that.
    player.inventory.AddItem(110001, 2);  // wood for the lumberyard's point
    player.inventory.AddItem(110002, 2);  // stone for the quarry's
    ASSERT_TRUE(windows.Open(WindowID::ResearchPanel));
    game.Frames(30);
    auto* panel = windows.Get<UIResearchPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Rows(*panel),
              (std::vector<std::string>{"upgrade_lumberyard", "upgrade_quarry", "upgrade_berry_farm"}))
        << "no berries held: the berry farm's point waits last";
    const WindowDisplay shown = panel->Display();
    const DisplayButton* buy = shown.FindButton("Buy", "upgrade_berry_farm");
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->enabled);
    EXPECT_EQ(shown.AllRows()[0]->value, "Base Income <color=#B7F52F>+100%</color>");

    // The purchase changes what the sort looks at while the panel stays open. The lumberyard gains
    // its point and becomes unaffordable, but the rows must not jump under the player's finger.
    ASSERT_EQ(panel->Press("Buy", {"upgrade_lumberyard"}).status, PressStatus::Pressed);
    EXPECT_EQ(player.researches.datas.at(610201).expPoints, 1);
    EXPECT_EQ(Rows(*panel),
              (std::vector<std::string>{"upgrade_lumberyard", "upgrade_quarry", "upgrade_berry_farm"}))
        << "the lumberyard can no longer be bought (no wood), yet keeps its place";

    // Opening the panel again sorts afresh: the quarry can still be paid for and the lumberyard
    // can't, so the quarry moves to the front.
    windows.Close(*panel, true);
    game.Frames(30);
    ASSERT_TRUE(windows.Open(WindowID::ResearchPanel));
    game.Frames(30);
    EXPECT_EQ(Rows(*panel).front(), "upgrade_quarry") << "reopened, the order is computed again";
}

TEST_F(ResearchUpgradeList, TheMenuBadgesShowHeldPointsAndTheUpgradesThatCanBeBought) {
    game.Frames(30);
    ResearchIndicator* tree = nullptr;
    ResearchIndicator* upgrades = nullptr;
    // Both badges use the same driver type. The conditional picks which of the two pointers
    // receives the driver, according to its flag.
    for (auto* driver : game.Engine().FindObjectsOfType<ResearchIndicator>(true))
        (driver->isUpgradeIndicator ? upgrades : tree) = driver;
    ASSERT_NE(tree, nullptr) << "the research tree button has a badge";
    ASSERT_NE(upgrades, nullptr) << "the upgrade list button has a badge";
    auto badge = [](ResearchIndicator* driver) { return driver->gameObject().GetComponent<Indicator>(); };

    auto& player = *App::Player;
    player.inventory.SetAmount(content_ids::kResearchPoints, 0);
    game.Frames(70);  // a second passes: the badges refresh
    EXPECT_FALSE(badge(tree)->IsVisible()) << "no research points held";
    EXPECT_FALSE(badge(upgrades)->IsVisible()) << "nothing to buy";

    Build(1, 400001);  // lumberyard
    Build(2, 400003);  // berry farm
    player.inventory.SetAmount(content_ids::kResearchPoints, 10);
    player.inventory.AddItem(110001, 2);  // wood: the lumberyard's point can be bought, the berry farm's not
    game.Frames(70);
    EXPECT_TRUE(badge(tree)->exclemationMark);
    EXPECT_TRUE(badge(upgrades)->text);
    // Two buildings stand but one upgrade can be paid for, so the text counts affordable upgrades,
    // not buildings or the ten points held.
    EXPECT_EQ(badge(upgrades)->txtValue, "1");
}

}  // namespace research_windows_test
}  // namespace archipel
