/*
 * Drives the expedition panel, the ship list, the advertisement popup, the dock widget and the
 * menu badge, and compares them with the records in ExpeditionsManager. The fixture opens the
 * panel first; a test then presses buttons by name and row key, or calls the manager, and reads
 * the result from the widgets and from the Display() summary. Windows and countdowns change over
 * time, so frames have to run between an action and the check of its effect, 60 to the second.
 * Configs, balance and records are shared with the running game, and a test that edits a record's
 * state directly must refresh the view itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/common/IntExtensions.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/Indicator.h"
#include "core/ui/MButton.h"
#include "core/ui/WindowManager.h"
#include "engine/AdMediation.h"
#include "game/expeditions/ExpeditionIndicator.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/expeditions/UIDockComponent.h"
#include "game/expeditions/UIExpeditionList.h"
#include "game/expeditions/UIExpeditionPanel.h"
#include "game/expeditions/UIShipList.h"
#include "game/expeditions/UIShipOnExpeditionList.h"
#include "game/generators/InfoBox.h"
#include "game/rewards/UIWatchAdPopup.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/TestHost.h"

namespace archipel::expedition_windows_test {
namespace {

constexpr uint64_t kGems = 100002;
constexpr uint64_t kSloop = 240001;
constexpr uint64_t kCutter = 240002;  // speed 1.25
constexpr uint64_t kFirstVoyage = 241001;  // 60 s, 3 rewards
constexpr uint64_t kReefFishing = 241002;  // 120 s

// The shipped game with the expedition panel open.
class ExpeditionWindows : public ::testing::Test {
protected:
    testing::TestGame game;

    // Half a second of frames lets the window finish opening, so each test starts with the panel
    // in place.
    ExpeditionWindows() {
        Windows().Open(WindowID::Expeditions);
        game.Frames(30);
    }
    static WindowManager& Windows() { return *WindowManager::Instance(); }
    static ExpeditionsManager& Manager() { return App::Player->expeditions; }
    // An unknown id throws from at() instead of adding an empty record, as operator[] would.
    static Expedition& Record(uint64_t id) { return Manager().datas.at(id); }
    static UIExpeditionPanel& Panel() { return *dynamic_cast<UIExpeditionPanel*>(Windows().Find("Expeditions")); }
    static UIExpeditionList& List() { return *Panel().ExpeditionList(); }
    static UIShipOnExpeditionList& OutList() { return *Panel().OnExpeditionList(); }
    static UIDockComponent& Dock() { return *Panel().Dock(); }
    // Can be null, unlike the accessors above that dereference, so a test can assert on it first.
    static UIShipListPopup* ShipPopup() { return dynamic_cast<UIShipListPopup*>(Windows().Find("ShipListPopup")); }
    // Searches the rows of the sections in turn and gives the first with this key, or null. The
    // pointer comes from the display passed in, so callers keep that display in a local while they
    // use the row.
    static const DisplayRow* Row(const WindowDisplay& display, const std::string& key) {
        for (const auto* row : display.AllRows())
            if (row->key == key) return row;
        return nullptr;
    }
    // The toast the selection checks speak through (the shipped scene has none of its own).
    InfoBox& Toast() {
        // Must be made before the action under test, since the message is spoken during that call.
        auto& object = game.Engine().CreateObject("InfoBox", Windows().parent.Get());
        return object.AddComponent<InfoBox>();
    }
    // The sloop out on an expedition, the panel's rows rebuilt by the start.
    UIShipOnExpeditionSlot& SendSloop(uint64_t expedition) {
        // EXPECT and not ASSERT, because an ASSERT can only leave a function that returns nothing.
        EXPECT_TRUE(Manager().StartExpedition(expedition, kSloop));
        auto* row = OutList().SlotOfExpedition(expedition);
        EXPECT_NE(row, nullptr);
        return *row;
    }
};

TEST_F(ExpeditionWindows, ThePanelListsOfferedVoyagesShortestFirstAndTheDock) {
    ASSERT_TRUE(Panel().IsOpen());
    const WindowDisplay display = Panel().Display();
    ASSERT_GE(display.sections.size(), 2u);
    const auto& offered = display.sections[0].rows;
    ASSERT_GE(offered.size(), 3u);
    // The order is by duration: 60 seconds before 120.
    EXPECT_EQ(offered[0].key, "first_voyage");
    EXPECT_EQ(offered[0].label, "First Voyage");
    EXPECT_EQ(offered[0].value, "01m:00s") << "the base duration";
    EXPECT_EQ(offered[0].detail, "<sprite=1> 60   <sprite=3> 20   <sprite=4> 2") << "one icon per reward";
    EXPECT_EQ(offered[1].key, "reef_fishing");
    const auto* crew = Row(display, "crew");
    ASSERT_NE(crew, nullptr);
    // Free crew over the whole crew; with no ship out the two are equal.
    EXPECT_EQ(crew->value, "10/10");
    EXPECT_EQ(crew->detail, "0 out at sea");
    EXPECT_EQ(display.sections[1].rows[0].key, "noExp");
    EXPECT_TRUE(OutList().objNoExp);
    // The reset button belongs to an offer that is used up, so its absence is checked while
    // voyages can still be started.
    EXPECT_EQ(display.FindButton("Reset"), nullptr) << "voyages still wait";
    EXPECT_EQ(display.text.find("[!!!]"), std::string::npos) << display.text;
    EXPECT_FALSE(List().objReset);
}

TEST_F(ExpeditionWindows, AnExpeditionRowShowsItsStateMarksRewardIconsAndBaseDuration) {
    UIExpeditionSlot* row = List().SlotOf(kFirstVoyage);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->txtTitle.text, "First Voyage");
    EXPECT_EQ(row->txtTimer.text, IntExtensions::Time(60, true));
    ASSERT_EQ(row->icons.size(), UIExpeditionSlot::kRewardIcons);
    // The first voyage has three rewards, enough to fill the icons.
    for (auto* icon : row->icons) EXPECT_TRUE(icon->IsShown());
    EXPECT_EQ(row->icons[0]->itemID, 100001u);
    EXPECT_EQ(row->icons[0]->itemConstantAmount, 60.0);

    struct Case {
        ExpeditionState state;
        bool complete;
        bool inProgress;
    };
    // Ready for claim and completed both show the completion mark; only a voyage under way shows
    // the other one.
    for (const Case c : {Case{ExpeditionState::NotStarted, false, false}, Case{ExpeditionState::InProgress, false, true},
                         Case{ExpeditionState::ReadyForClaim, true, false},
                         Case{ExpeditionState::Completed, true, false}}) {
        // Writing the state raises no event, so the row shows it only after its own Refresh.
        Record(kFirstVoyage).state = c.state;
        row->Refresh();
        EXPECT_EQ(row->objComplete, c.complete) << ExpeditionsManager::StateName(c.state);
        EXPECT_EQ(row->objInProgress, c.inProgress) << ExpeditionsManager::StateName(c.state);
    }
    Record(kFirstVoyage).state = ExpeditionState::NotStarted;

    // An expedition with one reward shows one icon; the others hide.
    auto* config = const_cast<ExpeditionConfig*>(Record(kFirstVoyage).Config());
    // Moves the rewards out of the game's own config, which is put back at the end of this step. A
    // moved-from vector has no defined content, hence the clear that follows.
    auto rewards = std::move(config->rewards);
    config->rewards.clear();
    config->rewards.push_back(std::move(rewards[1]));
    row->Refresh();
    EXPECT_TRUE(row->icons[0]->IsShown());
    // Item 100003 is the second reward. It lands in icon 0, so the icons fill from the front and
    // do not keep the reward's old place.
    EXPECT_EQ(row->icons[0]->itemID, 100003u);
    EXPECT_FALSE(row->icons[1]->IsShown());
    EXPECT_FALSE(row->icons[2]->IsShown());
    // The borrowed reward goes back to its place in the list before the list goes back to the
    // config; the other way round it would be overwritten.
    rewards[1] = std::move(config->rewards[0]);
    config->rewards = std::move(rewards);

    // A ship among the rewards is named.
    const std::string gullRock = ExpeditionRewardIcons::Text(*Record(241004).Config());
    EXPECT_NE(gullRock.find("Cutter"), std::string::npos) << gullRock;
}

TEST_F(ExpeditionWindows, SelectingWithEveryShipOutSaysSoAndSelectsNothing) {
    InfoBox& toast = Toast();
    // The sloop is the only ship here, so one voyage is enough to empty the port.
    ASSERT_TRUE(Manager().StartExpedition(kReefFishing, kSloop));
    UIExpeditionSlot* row = List().SlotOf(kFirstVoyage);
    ASSERT_NE(row, nullptr);
    const auto refused = row->OnClickSelect();
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.Reason(), "All ships are on expeditions!");
    EXPECT_EQ(toast.txtText.text, "All ships are on expeditions!");
    // 0 means that no voyage is chosen.
    EXPECT_EQ(Manager().selectedExpeditionID, 0u);
    // Gives a popup opened by mistake the time to appear before the test says that there is none.
    game.Frames(30);
    EXPECT_FALSE(ShipPopup()->IsOpen());
    const WindowDisplay display = Panel().Display();
    const auto* select = display.FindButton("Select", "first_voyage");
    ASSERT_NE(select, nullptr);
    // The button stays in the display but disabled, with the same reason the click gives.
    EXPECT_FALSE(select->enabled);
    EXPECT_EQ(select->whyNot, "All ships are on expeditions!");
}

TEST_F(ExpeditionWindows, ChoosingAVoyageOpensTheShipListAndSendingCloses) {
    // The sloop is there already, so the popup has two ships to put in order.
    App::Player->ships.AddNewShip(kCutter);
    ASSERT_TRUE(Panel().Press("Select", {"reef_fishing"}).Ok());
    EXPECT_EQ(Manager().selectedExpeditionID, kReefFishing);
    game.Frames(30);
    ASSERT_NE(ShipPopup(), nullptr);
    ASSERT_TRUE(ShipPopup()->IsOpen());
    UIShipList& ships = *ShipPopup()->ShipList();
    ASSERT_EQ(ships.Rows().size(), 2u);
    // At speed 1.25 the 120 seconds become 96, so the cutter's line shows time saved with a minus.
    // The sloop at speed 1 takes the full 120 and shows none.
    EXPECT_EQ(ships.Rows()[0]->ID, kCutter) << "the quicker ship first";
    EXPECT_EQ(ships.Rows()[0]->txtName.text, "Cutter");
    EXPECT_NE(ships.Rows()[0]->txtDesc.text.find("(-"), std::string::npos) << ships.Rows()[0]->txtDesc.text;
    EXPECT_EQ(ships.Rows()[1]->txtDesc.text.find("(-"), std::string::npos) << "speed 1 saves nothing";
    EXPECT_EQ(ships.Rows()[1]->icon->imgIcon.sprite, "ship_sloop");
    const WindowDisplay list = ShipPopup()->Display();
    ASSERT_EQ(list.sections.size(), 1u);
    ASSERT_EQ(list.sections[0].rows.size(), 2u);
    EXPECT_EQ(list.sections[0].rows[0].key, "cutter");
    EXPECT_NE(list.sections[0].rows[0].value.find("(-"), std::string::npos) << list.sections[0].rows[0].value;

    // Choosing does two things in one press: it starts the voyage selected before and closes the
    // popup.
    ASSERT_TRUE(ShipPopup()->Press("Choose", {"sloop"}).Ok());
    game.Frames(30);
    EXPECT_FALSE(ShipPopup()->IsOpen());
    EXPECT_EQ(Record(kReefFishing).state, ExpeditionState::InProgress);
    EXPECT_EQ(List().SlotOf(kReefFishing), nullptr) << "the started voyage leaves the list";
    EXPECT_NE(OutList().SlotOfExpedition(kReefFishing), nullptr);
    EXPECT_FALSE(OutList().objNoExp);
}

TEST_F(ExpeditionWindows, AShipNeedingMoreCrewThanIsFreeSaysSoAndStaysInPort) {
    InfoBox& toast = Toast();
    // The port must still hold a ship, or the selection would already be refused for want of one.
    // With the sloop away on the first voyage started here, its crew is missing for the cutter.
    App::Player->ships.AddNewShip(kCutter);
    ASSERT_TRUE(Manager().StartExpedition(kReefFishing, kSloop));
    ASSERT_TRUE(Panel().Press("Select", {"first_voyage"}).Ok());
    game.Frames(30);
    ASSERT_TRUE(ShipPopup()->IsOpen());
    UIShipSlot* cutter = ShipPopup()->ShipList()->SlotOf(kCutter);
    ASSERT_NE(cutter, nullptr);
    EXPECT_FALSE(cutter->HasCrew());
    EXPECT_FALSE(ShipPopup()->Press("Choose", {"cutter"}).Ok());
    EXPECT_EQ(toast.txtText.text, UIShipSlot::kNotEnoughCrew);
    EXPECT_EQ(Record(kFirstVoyage).state, ExpeditionState::NotStarted);
    game.Frames(30);
    // The refusal keeps the popup open so that another ship can be chosen.
    EXPECT_TRUE(ShipPopup()->IsOpen());
    const WindowDisplay display = ShipPopup()->Display();
    // The sloop at sea is not listed; the cutter is, with its button disabled.
    ASSERT_EQ(display.sections[0].rows.size(), 1u);
    EXPECT_FALSE(display.sections[0].rows[0].buttons[0].enabled);
}

TEST_F(ExpeditionWindows, TheAdvertisementSkipShowsItsWholeMinutes) {
    struct Case {
        int32_t seconds;
        std::string label;
    };
    // Whole minutes, rounded down: 90 / 60 gives 1 and 59 / 60 gives 0.
    for (const auto& c : {Case{90, "Skip\n<size=50%>(1 min)</size>"}, Case{300, "Skip\n<size=50%>(5 min)</size>"},
                          Case{59, "Skip\n<size=50%>(0 min)</size>"}}) {
        Manager().balance.adSkipDuration = c.seconds;
        EXPECT_EQ(UIShipOnExpeditionSlot::AdSkipText(), c.label) << c.seconds;
    }
    // The loop has left 59 in the balance, so the value is set again before the row builds its
    // label.
    Manager().balance.adSkipDuration = 90;
    UIShipOnExpeditionSlot& row = SendSloop(kReefFishing);
    EXPECT_EQ(row.BtnSkipAd()->txtValue.text, "Skip\n<size=50%>(1 min)</size>");
    // 120 seconds at one gem a minute make 2.
    EXPECT_EQ(row.BtnSkipPremium()->txtValue.text, "Skip <sprite=2>2") << "two minutes left at 1 a minute";
    // While the ship is out the skips show and the claim is hidden; once it is back this turns
    // round.
    EXPECT_TRUE(row.BtnSkipAd()->gameObject().ActiveSelf());
    EXPECT_FALSE(row.BtnClaim()->gameObject().ActiveSelf());
}

TEST_F(ExpeditionWindows, AShipOutCountsDownEverySecondAndMovesItsBarEveryFrame) {
    UIShipOnExpeditionSlot& row = SendSloop(kReefFishing);
    EXPECT_EQ(row.secondsToEnd, 120.f);
    EXPECT_EQ(row.progressTimer, 0.f);
    EXPECT_EQ(row.txtTimeLeft.text, IntExtensions::Time(120, true));
    EXPECT_TRUE(row.imgWorkingAnimation);
    EXPECT_EQ(row.imgShipIcon.sprite, "ship_sloop");
    ASSERT_EQ(row.icons.size(), UIShipOnExpeditionSlot::kRewardIcons);
    EXPECT_TRUE(row.icons[0]->IsShown());
    // 61 seconds of 120, a share of about 0.508, which the tolerance of 0.02 allows for. One
    // second past the half also brings the time left under a minute.
    game.Frames(60 * 61);
    EXPECT_NEAR(row.progressBar, 0.5f, 0.02f);
    EXPECT_EQ(row.txtTimeLeft.text, IntExtensions::Time(Record(kReefFishing).SecondsLeft(), true));
    EXPECT_LE(Record(kReefFishing).SecondsLeft(), 59);
    // At most 59 seconds are left, and a minute that has begun is paid in full, so the price is 1
    // and not 0.
    EXPECT_EQ(row.BtnSkipPremium()->txtValue.text, "Skip <sprite=2>1") << "the price follows the time left";
    const WindowDisplay display = Panel().Display();
    const auto* shown = Row(display, "reef_fishing");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->progress.has_value());
    EXPECT_NEAR(*shown->progress, 0.5f, 0.02f);
    // The summary and the widget must show the same text, whichever of the two is read.
    EXPECT_EQ(shown->progressText, row.txtTimeLeft.text);

    // A row that is hidden stops its bar.
    Panel().OnClickClose();
    game.Frames(30);
    // Reset to 0 by the hiding, so the row has no countdown left to run while the panel is closed.
    // The row object itself stays, which is why the reference can still be read.
    EXPECT_EQ(row.secondsToEnd, 0.f);
}

TEST_F(ExpeditionWindows, AnAdvertisementSkipGoesThroughItsPopupAndTheReadyRowOffersTheClaim) {
    // More than the whole 120 seconds of the voyage, so a single skip must stop at 0 and not go
    // below.
    Manager().balance.adSkipDuration = 300;
    SendSloop(kReefFishing);
    const int32_t leftBefore = Record(kReefFishing).SecondsLeft();
    ASSERT_TRUE(Panel().Press("SkipAd", {"reef_fishing"}).Ok());
    game.Frames(30);
    auto* adPopup = WindowManager::Instance()->Get<UIWatchAdPopup>();
    ASSERT_NE(adPopup, nullptr);
    ASSERT_TRUE(adPopup->IsOpen());
    EXPECT_EQ(adPopup->adOrigin, "expedition_skip");
    EXPECT_EQ(adPopup->txtText, "Take time off the ship's voyage");
    // Opening the popup must not shorten the voyage; the time comes off only when the
    // advertisement pays out.
    EXPECT_EQ(Record(kReefFishing).SecondsLeft(), leftBefore);
    ASSERT_TRUE(WindowManager::Instance()->Press("AdInfoPopup", "Watch").Ok());
    // The cast is unchecked and counts on the test game running with the local mediation, which
    // lets the test finish a showing by hand.
    auto& ads = static_cast<engine::LocalAdMediation&>(*game.Engine().Services().ads);
    ASSERT_TRUE(ads.IsShowing());
    EXPECT_EQ(ads.ShowingPlacement(), "expedition_skip");
    EXPECT_EQ(Record(kReefFishing).SecondsLeft(), leftBefore) << "not before it pays out";
    ASSERT_TRUE(ads.FinishShowing());
    EXPECT_EQ(Record(kReefFishing).SecondsLeft(), 0);

    // Within a second the row reads complete with a full bar and only the claim left.
    game.Frames(60);
    // Looked up again after the frames, since the list may have been rebuilt in between.
    UIShipOnExpeditionSlot* row = OutList().SlotOfExpedition(kReefFishing);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->txtTimeLeft.text, "Expedition Complete");
    EXPECT_EQ(row->progressBar, 1.f);
    EXPECT_TRUE(row->objComplete);
    EXPECT_FALSE(row->imgWorkingAnimation);
    EXPECT_TRUE(row->BtnClaim()->gameObject().ActiveSelf());
    EXPECT_FALSE(row->BtnSkipAd()->gameObject().ActiveSelf());
    EXPECT_FALSE(row->BtnSkipPremium()->gameObject().ActiveSelf());
    const WindowDisplay display = Panel().Display();
    const auto* shown = Row(display, "reef_fishing");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->progressText, "Expedition Complete");
    EXPECT_TRUE(shown->fullIsGood) << "a voyage back is no warning";
    // One button left means that both skips are out of the summary as well as hidden in the row.
    ASSERT_EQ(shown->buttons.size(), 1u);
    EXPECT_EQ(shown->buttons[0].button, "Claim");
    EXPECT_TRUE(UIExpeditionPanel::MenuIndicator().checkmark);

    ASSERT_TRUE(Panel().Press("Claim", {"reef_fishing"}).Ok());
    EXPECT_EQ(Record(kReefFishing).state, ExpeditionState::Completed);
    EXPECT_TRUE(OutList().objNoExp);
    // After the claim the voyage has no row among the ships out, so a second press finds nothing
    // to pay out twice.
    EXPECT_FALSE(Panel().Press("Claim", {"reef_fishing"}).Ok()) << "no ship is out on it any more";
}

TEST_F(ExpeditionWindows, APremiumSkipSetsTheRowUpAgainAndAShortPurseIsRefused) {
    UIShipOnExpeditionSlot& row = SendSloop(kReefFishing);
    // An empty purse must leave the voyage running; the same press then works with 10 gems and
    // leaves 8.
    App::Player->inventory.SetAmount(kGems, 0);
    EXPECT_FALSE(Panel().Press("SkipPremium", {"reef_fishing"}).Ok());
    EXPECT_EQ(Record(kReefFishing).state, ExpeditionState::InProgress);
    App::Player->inventory.SetAmount(kGems, 10);
    ASSERT_TRUE(Panel().Press("SkipPremium", {"reef_fishing"}).Ok());
    EXPECT_EQ(App::Player->inventory.GetAmount(kGems), 8.0) << "two minutes at 1 a minute";
    // The skip rebuilt the list and set the row up again: no time is left on it.
    UIShipOnExpeditionSlot* again = OutList().SlotOfExpedition(kReefFishing);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, &row) << "the row is reused";
    // Timer and length are equal when the bar is full, whatever length the new setup gave the row.
    EXPECT_EQ(row.progressTimer, row.secondsToEnd);
    game.Frames(60);
    EXPECT_EQ(row.txtTimeLeft.text, "Expedition Complete");
}

TEST_F(ExpeditionWindows, TheShipsOutLayoutIsRebuiltShortlyAfterEachBuild) {
    // Taken as a starting value, because opening the panel in the fixture may have built the
    // layout already.
    const int32_t before = OutList().layoutBuilds;
    SendSloop(kFirstVoyage);
    EXPECT_EQ(OutList().layoutBuilds, before) << "not at once";
    // Six frames, a tenth of a second, cover the delay; the count must go up by one and not by one
    // for each frame.
    game.Frames(6);
    EXPECT_EQ(OutList().layoutBuilds, before + 1);
}

TEST_F(ExpeditionWindows, TheResetAreaShowsOnceEverythingOfferedIsDoneAndTheTutorialIsOver) {
    EXPECT_EQ(List().txtTimeToGlobalReset.text,
              IntExtensions::Time(Epoch::Duration(App::Player->GlobalResetTimestamp()), true));
    const TutorialConfig* initial = TutorialHelper::InitialTut();
    ASSERT_NE(initial, nullptr);
    // Needed for the tutorial record below to hold the reset back; the record is then marked as
    // unfinished by hand.
    TutorialManager::runTutorials = true;
    TutorialData& record = App::Player->tutorial.datas.at(initial->id);
    record.isCompleted = false;
    for (auto* e : Manager().GetAvailable()) {
        e->state = ExpeditionState::Completed;
        // Marks each voyage as done within the current reset period, so that none is due to come
        // back by itself.
        e->globalResetTimestamp = App::Player->GlobalResetTimestamp();
    }
    // The states were written directly and no event announced them, so the list is told to work
    // out its reset area again.
    List().SetResetArea();
    EXPECT_FALSE(List().objReset) << "the tutorial is not over";
    EXPECT_FALSE(List().btnReset->Interactable());
    EXPECT_EQ(Panel().Display().FindButton("Reset"), nullptr);
    // Exactly the price of the reset, so the refusal can only come from the tutorial.
    App::Player->inventory.SetAmount(kGems, 20);
    EXPECT_FALSE(Manager().ResetCompletedForHC()) << "the paid reset waits for the tutorial";
    // Empties the purse again for the later press that has to fail for lack of gems.
    App::Player->inventory.SetAmount(kGems, 0);
    record.isCompleted = true;

    // The last claim rebuilds the list with its reset area.
    Manager().datas.at(kFirstVoyage).state = ExpeditionState::NotStarted;
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    ASSERT_TRUE(Manager().Skip(kFirstVoyage, false));
    Manager().balance.adSkipDuration = 3600;
    // 3600 seconds is more than the 60 of this voyage, so no time is left whatever the first skip
    // took off.
    ASSERT_TRUE(Manager().Skip(kFirstVoyage, false));
    // A second of frames lets the voyage become ready; claiming comes after that.
    game.Frames(60);
    ASSERT_TRUE(Manager().ClaimRewards(kFirstVoyage));
    EXPECT_TRUE(List().objReset);
    EXPECT_TRUE(List().btnReset->Interactable());
    const WindowDisplay display = Panel().Display();
    const auto* reset = display.FindButton("Reset");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->label, "Reset <sprite=2>20");
    EXPECT_FALSE(Panel().Press("Reset").Ok()) << "20 gems are missing";
    App::Player->inventory.SetAmount(kGems, 20);
    ASSERT_TRUE(Panel().Press("Reset").Ok());
    // The reset makes the voyages available again, and with something on offer the reset area goes
    // away.
    EXPECT_FALSE(Manager().GetAvailable().empty());
    EXPECT_FALSE(List().objReset);
    EXPECT_NE(List().SlotOf(kFirstVoyage), nullptr) << "the reset voyages are listed again";
}

TEST_F(ExpeditionWindows, TheDockWidgetShowsCrewAndExperienceAndMovesItsSliderOverHalfASecond) {
    EXPECT_EQ(Dock().txtShipsLimit.text, "10/10");
    EXPECT_EQ(Dock().txtDockExp.text, "0/40");
    EXPECT_EQ(Dock().txtDockLevel.text, "1");
    EXPECT_EQ(Dock().progress, 0.f);
    SendSloop(kFirstVoyage);
    // The sloop takes the whole crew of ten, and the widget shows it without a frame in between.
    EXPECT_EQ(Dock().txtShipsLimit.text, "0/10");
    ASSERT_TRUE(Manager().Skip(kFirstVoyage, false));
    Manager().balance.adSkipDuration = 3600;
    ASSERT_TRUE(Manager().Skip(kFirstVoyage, false));
    game.Frames(60);
    ASSERT_TRUE(Manager().ClaimRewards(kFirstVoyage));  // 10 experience, counted twice
    // Twice 10 gives 20 of the 40 the next level needs, so the slider is heading for 0.5.
    EXPECT_EQ(Dock().txtDockExp.text, "20/40");
    EXPECT_EQ(Dock().txtShipsLimit.text, "10/10");
    EXPECT_EQ(Dock().progress, 0.f) << "the slider moves, it does not jump";
    // A quarter of a second, in the middle of the half-second move, so the value lies strictly
    // between start and goal.
    game.Frames(15);
    EXPECT_GT(Dock().progress, 0.f);
    EXPECT_LT(Dock().progress, 0.5f);
    // 35 frames in all, about 0.58 s, which is past the end of the move.
    game.Frames(20);
    EXPECT_FLOAT_EQ(Dock().progress, 0.5f);

    // Shown again, it starts where the dock is.
    Panel().OnClickClose();
    game.Frames(30);
    // Changed while the panel is closed. On opening, one frame is enough to show 30 / 40 = 0.75,
    // so there is no slide from the old 0.5.
    Manager().experience = 30.0;
    Windows().Open(WindowID::Expeditions);
    game.Frames(1);
    EXPECT_FLOAT_EQ(Dock().progress, 0.75f);
    EXPECT_EQ(Dock().txtDockExp.text, "30/40");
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
    // The number is the count of voyages on offer, not of ships in port.
    EXPECT_EQ(badge->txtValue, std::to_string(Manager().GetAvailable().size()));
    ASSERT_TRUE(Manager().StartExpedition(kFirstVoyage, kSloop));
    EXPECT_FALSE(badge->IsVisible()) << "the only ship is out: nothing can start";
    ASSERT_TRUE(Manager().Skip(kFirstVoyage, false));
    game.Frames(40);
    // Once a voyage can be claimed, a check mark takes the place of the number.
    EXPECT_TRUE(badge->checkmark);
}

}  // namespace
}  // namespace archipel::expedition_windows_test
