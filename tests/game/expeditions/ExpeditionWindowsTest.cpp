/*
 * Drives the expedition windows of the full game as a player would: the fixture opens the panel,
 * tests press buttons by name and row key, and then compare what is displayed with the expedition
 * manager's records. The panel, the ship list, the ad popup and the menu badge work on the same
 * player state, so an action in one shows in the others. A display is a snapshot and has to be
 * taken again after a change, and frames have to pass for windows to open and close.
 */
#include <gtest/gtest.h>

#include "engine/AdMediation.h"
#include "game/rewards/UIWatchAdPopup.h"

#include <string>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/ui/Indicator.h"
#include "core/ui/WindowManager.h"
#include "game/expeditions/ExpeditionIndicator.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/expeditions/UIExpeditionPanel.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/TestHost.h"

namespace archipel::expedition_windows_test {
namespace {

constexpr uint64_t kSloop = 240001;
constexpr uint64_t kCutter = 240002;  // speed 1.25

// The shipped game with the expedition panel open.
class ExpeditionWindows : public ::testing::Test {
protected:
    testing::TestGame game;

    ExpeditionWindows() {
        Windows().Open(WindowID::Expeditions);
        game.Frames(30);
    }
    static WindowManager& Windows() { return *WindowManager::Instance(); }
    static ExpeditionsManager& Manager() { return App::Player->expeditions; }
    // Returns a reference because the constructor has already opened the panel. ShipList returns a
    // pointer, so that a test can first check that its popup exists.
    static UIExpeditionPanel& Panel() {
        return *dynamic_cast<UIExpeditionPanel*>(Windows().Find("Expeditions"));
    }
    static UIShipListPopup* ShipList() {
        return dynamic_cast<UIShipListPopup*>(Windows().Find("ShipListPopup"));
    }
    // Searches the rows of all sections and returns null when the key is absent. The pointer leads
    // into the given display, which therefore has to outlive it.
    static const DisplayRow* Row(const WindowDisplay& display, const std::string& key) {
        for (const auto* row : display.AllRows())
            if (row->key == key) return row;
        return nullptr;
    }
};

TEST_F(ExpeditionWindows, ThePanelListsOfferedVoyagesShortestFirstAndTheDock) {
    ASSERT_TRUE(Panel().IsOpen());
    const WindowDisplay display = Panel().Display();
    ASSERT_GE(display.sections.size(), 2u);
    const auto& offered = display.sections[0].rows;
    ASSERT_GE(offered.size(), 3u);
    EXPECT_EQ(offered[0].key, "first_voyage");
    EXPECT_EQ(offered[0].label, "First Voyage");
    // The detail names three rewards in one line. This voyage lasts 60 s and Reef Fishing 120 s,
    // hence their order.
    EXPECT_EQ(offered[0].detail, "60 Coins, 20 Experience, 2 Research points");
    EXPECT_EQ(offered[1].key, "reef_fishing");
    const auto* crew = Row(display, "crew");
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->value, "10/10");
    EXPECT_EQ(display.sections[1].rows[0].key, "noExp");
    EXPECT_EQ(display.FindButton("Reset"), nullptr) << "voyages still wait";
    EXPECT_EQ(display.text.find("[!!!]"), std::string::npos) << display.text;
}

TEST_F(ExpeditionWindows, ChoosingAVoyageOpensTheShipListAndSendingCloses) {
    // A new game owns only the sloop, so the cutter gives the list a second ship to sort.
    App::Player->ships.AddNewShip(kCutter);
    ASSERT_TRUE(Panel().Press("Select", {"reef_fishing"}).Ok());
    game.Frames(30);
    ASSERT_NE(ShipList(), nullptr);
    ASSERT_TRUE(ShipList()->IsOpen());
    const WindowDisplay list = ShipList()->Display();
    ASSERT_EQ(list.sections.size(), 1u);
    ASSERT_EQ(list.sections[0].rows.size(), 2u);
    EXPECT_EQ(list.sections[0].rows[0].key, "cutter") << "the quicker ship first";
    // The "(-" introduces the time a faster ship saves: 120 s at speed 1.25 take 96 s. The sloop
    // at speed 1 must not show it.
    EXPECT_NE(list.sections[0].rows[0].value.find("(-"), std::string::npos) << list.sections[0].rows[0].value;
    EXPECT_EQ(list.sections[0].rows[1].value.find("(-"), std::string::npos) << "speed 1 saves nothing";

    // Choosing a ship sends it at once on the voyage selected in the panel, ID 241002 for
    // reef_fishing, and closes the list.
    ASSERT_TRUE(ShipList()->Press("Choose", {"sloop"}).Ok());
    game.Frames(30);
    EXPECT_FALSE(ShipList()->IsOpen());
    EXPECT_EQ(Manager().datas.at(241002).state, ExpeditionState::InProgress);

    // The crew is all out: the cutter cannot follow, and says why.
    Manager().selectedExpeditionID = 241001;
    // The list is built for selectedExpeditionID, which a start resets to 0; that is why the test
    // has set it by hand before asking the closed popup for its display.
    const WindowDisplay again = ShipList()->Display();
    ASSERT_EQ(again.sections[0].rows.size(), 1u);
    // The rule holds twice: the display disables the button, and Press refuses even when it is
    // called regardless.
    EXPECT_FALSE(again.sections[0].rows[0].buttons[0].enabled);
    EXPECT_FALSE(ShipList()->Press("Choose", {"cutter"}).Ok());
}

TEST_F(ExpeditionWindows, AShipOutShowsItsTimeSkipsAndThenItsClaim) {
    Manager().balance.adSkipDuration = 90;
    ASSERT_TRUE(Manager().StartExpedition(241002, kSloop));
    WindowDisplay display = Panel().Display();
    const auto* out = Row(display, "reef_fishing");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->buttons.size(), 2u);
    // 90 s are 1.5 minutes but show as 1, so the label drops the part minute; 300 s show as 5.
    EXPECT_EQ(out->buttons[1].label, "Skip\n<size=50%>(1 min)</size>");
    EXPECT_EQ(out->buttons[0].label, "Skip <sprite=2>2");
    // 300 s are also longer than the 120 s voyage, so the single advertisement below brings the
    // time left to 0.
    Manager().balance.adSkipDuration = 300;
    EXPECT_EQ(UIExpeditionPanel::AdSkipText(), "Skip\n<size=50%>(5 min)</size>");

    // The watch-ad popup first, then the advertisement; the skip comes when it pays out.
    const int32_t leftBefore = Manager().datas.at(241002).SecondsLeft();
    ASSERT_TRUE(Panel().Press("SkipAd", {"reef_fishing"}).Ok());
    game.Frames(30);
    auto* adPopup = WindowManager::Instance()->Get<UIWatchAdPopup>();
    ASSERT_NE(adPopup, nullptr);
    ASSERT_TRUE(adPopup->IsOpen());
    EXPECT_EQ(adPopup->adOrigin, "expedition_skip");
    EXPECT_EQ(adPopup->txtText, "Take time off the ship's voyage");
    EXPECT_EQ(Manager().datas.at(241002).SecondsLeft(), leftBefore);
    ASSERT_TRUE(WindowManager::Instance()->Press("AdInfoPopup", "Watch").Ok());
    // The cast relies on the test host running the local ad service, whose FinishShowing lets the
    // test decide when the advertisement pays out.
    auto& ads = static_cast<engine::LocalAdMediation&>(*game.Engine().Services().ads);
    ASSERT_TRUE(ads.IsShowing());
    EXPECT_EQ(ads.ShowingPlacement(), "expedition_skip");
    EXPECT_EQ(Manager().datas.at(241002).SecondsLeft(), leftBefore) << "not before it pays out";
    ASSERT_TRUE(ads.FinishShowing());
    EXPECT_EQ(Manager().datas.at(241002).SecondsLeft(), 0);
    // The time left is already 0, but the state changes at the manager's next check, so frames
    // have to pass before the claim is offered.
    game.Frames(40);
    display = Panel().Display();
    // Assigning the new display has replaced the old rows, so the earlier pointer must not be used
    // and the row is looked up again.
    out = Row(display, "reef_fishing");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->progressText, "Expedition Complete");
    EXPECT_TRUE(UIExpeditionPanel::MenuIndicator().checkmark);
    ASSERT_TRUE(Panel().Press("Claim", {"reef_fishing"}).Ok());
    EXPECT_EQ(Manager().datas.at(241002).state, ExpeditionState::Completed);
}

TEST_F(ExpeditionWindows, TheResetIsOfferedOnceEverythingOfferedIsDoneAndTheTutorialIsOver) {
    for (auto* e : Manager().GetAvailable()) {
        e->state = ExpeditionState::Completed;
        // Completed voyages are offered anew after a daily reset, so the current reset's stamp
        // goes with the state to keep them completed.
        e->globalResetTimestamp = App::Player->GlobalResetTimestamp();
    }
    const TutorialConfig* initial = TutorialHelper::InitialTut();
    ASSERT_NE(initial, nullptr);
    TutorialManager::runTutorials = true;
    TutorialData& record = App::Player->tutorial.datas.at(initial->id);
    record.isCompleted = false;
    EXPECT_EQ(Panel().Display().FindButton("Reset"), nullptr);
    // 20 is the exact price of the reset, so the refusal below comes from the tutorial and not
    // from a lack of gems.
    App::Player->inventory.SetAmount(100002, 20);
    EXPECT_FALSE(Manager().ResetCompletedForHC()) << "the paid reset waits for the tutorial";
    App::Player->inventory.SetAmount(100002, 0);
    record.isCompleted = true;
    const WindowDisplay display = Panel().Display();
    const auto* reset = display.FindButton("Reset");
    ASSERT_NE(reset, nullptr);
    // The button is listed with its price even though the player holds 0 gems at this point.
    EXPECT_EQ(reset->label, "Reset <sprite=2>20");
    App::Player->inventory.SetAmount(100002, 20);
    ASSERT_TRUE(Panel().Press("Reset").Ok());
    EXPECT_FALSE(Manager().GetAvailable().empty());
}

TEST_F(ExpeditionWindows, TheMenuBadgeCountsWhatCanStartThenChecksWhatCanBeClaimed) {
    // The menu is back once the panel has closed; its badge follows the events from then on.
    Panel().OnClickClose();
    game.Frames(30);
    auto* driver = game.Engine().FindObjectOfType<ExpeditionIndicator>(true);
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(driver->gameObject().ActiveInHierarchy());
    auto* badge = driver->gameObject().GetComponent<Indicator>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->IsVisible());
    // One free sloop could take whichever voyage is offered, so the badge shows the size of the
    // whole offer although only one can sail.
    EXPECT_EQ(badge->txtValue, std::to_string(Manager().GetAvailable().size()));
    ASSERT_TRUE(Manager().StartExpedition(241001, kSloop));
    // No frame passes between the start and this check, so the badge has to react to the event
    // itself.
    EXPECT_FALSE(badge->IsVisible()) << "the only ship is out: nothing can start";
    ASSERT_TRUE(Manager().Skip(241001, false));
    game.Frames(40);
    EXPECT_TRUE(badge->checkmark);
}

}  // namespace
}  // namespace archipel::expedition_windows_test
