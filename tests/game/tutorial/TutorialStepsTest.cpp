/*
 * Tests tutorial steps one at a time, without a manager moving between them, and then the two
 * widgets that steps use. A test fills in a step's fields and activates it on the fixture's record
 * with a callback that counts completions. It then changes the player's data or raises an event
 * and checks whether the count has moved. With no tutorial running, nothing else drives the dialog
 * or the pointer. The widget tests at the end call the widgets directly and check progress
 * figures, clicks, delays and callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/WindowManager.h"
#include "game/tutorial/ClamQuestStep.h"
#include "game/tutorial/ClickGoInQuest.h"
#include "game/tutorial/CollectCurrencyStep.h"
#include "game/tutorial/OpenChestStep.h"
#include "game/tutorial/SendExpeditionStep.h"
#include "game/tutorial/SendWorkersStep.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/UINPCDialog.h"
#include "game/tutorial/UITutorialVisualWidget.h"
#include "tests/support/TestHost.h"

namespace archipel::tutorial_steps_test {

constexpr uint64_t kCoins = 100001;
constexpr uint64_t kLumberyard = 400001;
constexpr uint64_t kFirstVoyage = 241001;
constexpr uint64_t kSloop = 240001;
constexpr uint64_t kQuestTask = 809901;

// The shipped game with no tutorial running; each test activates one step on its own record.
class TutorialSteps : public ::testing::Test {
protected:
    testing::TestGame game;
    // The fixture outlives the steps, which are locals of the test body, so the record and the
    // counter stay valid for as long as a step can use them.
    TutorialData record;
    int completions = 0;

    void Activate(TutorialStep& step) {
        step.Activate(record, [this] { ++completions; });
    }
    static Player& ThePlayer() { return *App::Player; }
};

TEST_F(TutorialSteps, CollectingCurrencyCompletesAtStartWhenHeldAndOtherwiseOnReachingTheAmount) {
    CollectCurrencyStep step;
    step.currencyConfig = ConfigRef<ItemConfig>(kCoins);
    step.amount = 100;
    ThePlayer().inventory.SetAmount(kCoins, 150);
    Activate(step);
    // Completed inside Activate, before the inventory changes again.
    EXPECT_EQ(completions, 1) << "150 held for 100 wanted";

    // Lowered before the same step is activated again, so this time it has to wait. 99 is not
    // enough and exactly 100 is.
    ThePlayer().inventory.SetAmount(kCoins, 40);
    Activate(step);
    EXPECT_EQ(completions, 1);
    ThePlayer().inventory.SetAmount(kCoins, 99);
    EXPECT_EQ(completions, 1);
    ThePlayer().inventory.SetAmount(kCoins, 100);
    EXPECT_EQ(completions, 2);
}

TEST_F(TutorialSteps, ClaimingAQuestCompletesWhenTheQuestIsNoLongerClaimable) {
    struct Case {
        const char* name;
        QuestState state;
        bool atOnce;
    };
    // A quest still in progress when the step looks completes it at once, as authored.
    const Case cases[] = {{"in progress", QuestState::InProgress, true},
                          {"claimable", QuestState::Calimable, false},
                          {"claimed", QuestState::Completed, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop runs inside one fixture, so the counter and both quest lists are cleared for
        // each case.
        completions = 0;
        auto& quests = ThePlayer().quests;
        quests.activeQuests.clear();
        quests.completedQuests.clear();
        QuestData quest;
        quest.SetID(kQuestTask);
        quest.state = c.state;
        // A claimed quest is kept as a bare id in the completed list, while the other states live
        // in the active list, so the case is set up the way the game stores it.
        if (c.state == QuestState::Completed)
            quests.completedQuests.push_back(kQuestTask);
        else
            quests.activeQuests.push_back(quest);
        ClamQuestStep step;
        step.questTask = kQuestTask;
        Activate(step);
        EXPECT_EQ(completions, c.atOnce ? 1 : 0);
        // Only the claimable case still has a waiting step to test.
        if (c.atOnce) continue;
        // Claimed: the quest leaves the active list.
        quests.activeQuests.clear();
        quests.completedQuests.push_back(kQuestTask);
        // Changing the lists does not notify the step; this event makes it look at the quest
        // again.
        Events::OnQuestsUpdated.Raise();
        EXPECT_EQ(completions, 1);
        step.Complete(true);
    }
}

TEST_F(TutorialSteps, AGoStepCompletesOnAnyGoButtonOrWhenItsQuestIsNoLongerInProgress) {
    auto& quests = ThePlayer().quests;
    QuestData quest;
    quest.SetID(kQuestTask);
    quest.state = QuestState::InProgress;
    quests.activeQuests = {quest};
    ClickGoInQuest step;
    step.questTask = kQuestTask;
    Activate(step);
    EXPECT_EQ(completions, 0);
    // The quest window is still closed, so the pointer leads to the menu that opens it.
    EXPECT_EQ(UITutorialVisualWidget::Instace()->Options().targetName, "MenuQuests");
    // The event does not say which quest was clicked, which is why any go button completes the
    // step.
    Events::OnQuestGoClicked.Raise();
    EXPECT_EQ(completions, 1);

    // Changed before the step is activated again, so it completes at once without a click.
    quests.activeQuests[0].state = QuestState::Calimable;
    Activate(step);
    EXPECT_EQ(completions, 2) << "a quest already done needs no go";
}

// In the quest window the go step points at the go button of the first quest in progress that has
// one: a quest in progress whose kind has no place to go (a building to have) is passed over.
TEST_F(TutorialSteps, AGoStepPointsAtTheFirstQuestInProgressThatHasAGoButton) {
    auto& quests = ThePlayer().quests;
    // The quest without a go button is put first in the list, so taking simply the first quest in
    // progress would give the wrong row.
    const uint64_t kHaveBerryFarm = 710203, kSellStone = 710202;
    quests.activeQuests.clear();
    for (uint64_t id : {kHaveBerryFarm, kSellStone}) {
        QuestData quest;
        quest.SetID(id);
        quest.questlineID = 700002;
        quest.state = QuestState::InProgress;
        // The record is made by hand, so its task has to be bound by hand too.
        quest.BindTask(quests.GetTaskByID(id));
        quests.activeQuests.push_back(quest);
    }
    ClickGoInQuest step;
    step.questTask = kSellStone;
    Activate(step);
    // Opened after the step was activated, so the pointer has to move from the menu to the quest's
    // row while the step is running.
    WindowManager::Instance()->Open(WindowID::Quests);
    game.Frames(30);
    const auto& options = UITutorialVisualWidget::Instace()->Options();
    EXPECT_EQ(options.targetRow, std::to_string(kSellStone)) << options.targetName;
    EXPECT_EQ(options.targetControl, "Go");
    step.Complete(false);
    quests.activeQuests.clear();
}

TEST_F(TutorialSteps, AChestStepCompletesAtOnceWhenNoChestOfItsTypeIsFreeNow) {
    // Puts the next free opening of each chest an hour ahead. With nothing free to open the step
    // would otherwise wait for a chest the player cannot get.
    for (auto& [id, chest] : App::Player->chests.datas) chest.nextFreeTimestamp = Epoch::Timestamp() + 3600;
    OpenChestStep step;
    step.chestType = ChestType::Manager;
    Activate(step);
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialSteps, TheExpeditionStepCompletesOnTheClaimEvenWhenADailyResetRestartedTheVoyage) {
    SendExpeditionStep step;
    step.expeditionToSend = ConfigRef<ExpeditionConfig>(kFirstVoyage);
    Activate(step);
    EXPECT_EQ(completions, 0);
    auto& expeditions = ThePlayer().expeditions;
    ASSERT_TRUE(expeditions.StartExpedition(kFirstVoyage, kSloop));
    EXPECT_EQ(completions, 0);
    // Lets the voyage finish; the state is asserted next, because ClaimRewards is meant to be
    // called on a voyage that is ready.
    game.Engine().Advance(61);
    Expedition& voyage = expeditions.datas.at(kFirstVoyage);
    ASSERT_EQ(voyage.state, ExpeditionState::ReadyForClaim);
    // A new game day began after the voyage started: the claim starts the voyage over.
    voyage.globalResetTimestamp = 1;
    ASSERT_TRUE(expeditions.ClaimRewards(kFirstVoyage));
    // The claim has restarted the record, so a step that waited to see the Completed state would
    // never finish. It has to react to the claim itself.
    EXPECT_NE(voyage.state, ExpeditionState::Completed) << "the record starts over";
    EXPECT_EQ(completions, 1) << "the claim itself completes the step";
}

TEST_F(TutorialSteps, OnlyWorkersOfTheStepsOwnBuildingCount) {
    auto& generators = ThePlayer().generators;
    ASSERT_TRUE(generators.Buy(kLumberyard, 1, false));
    // The first building is bought with the new player's own coins; the second needs more than may
    // be left.
    ThePlayer().inventory.SetAmount(kCoins, 1000);
    ASSERT_TRUE(generators.Buy(kLumberyard, 2, false));
    game.Frames(2);
    GeneratorSlot* own = generators.GetGeneratorSlotByIndex(1);
    GeneratorSlot* other = generators.GetGeneratorSlotByIndex(2);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    SendWorkersStep step;
    step.slotIndex = 1;
    step.count = 3;
    Activate(step);
    // Three workers are sent before the check, one of them from the other plot. Counting them all
    // would complete the step here; counting only plot 1 leaves it at 2 of 3.
    Events::OnWorkerSent.Raise(*other);
    Events::OnWorkerSent.Raise(*own);
    Events::OnWorkerSent.Raise(*own);
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(record.currentStepProgress, 2.0);
    Events::OnWorkerSent.Raise(*own);
    EXPECT_EQ(completions, 1) << "the third worker of its own building";
}

// ---------------------------------------------------------------- visuals

TEST_F(TutorialSteps, TheProgressPanelSharesItsFiguresAndNeverDividesByZero) {
    auto* widget = UITutorialVisualWidget::Instace();
    ASSERT_NE(widget, nullptr);
    struct Case {
        double current, target;
        float value;
        const char* text;
    };
    // The bar shows current / target, at most 1: 2 / 5 = 0.4, and 7 / 5 = 1.4 is shown as 1.0
    // while the text keeps 7/5. A target of 0 gives a full bar instead of a division.
    const Case cases[] = {{2, 5, 0.4f, "2/5"}, {7, 5, 1.0f, "7/5"}, {0, 0, 1.0f, "0/0"}, {3, 0, 1.0f, "3/0"}};
    for (const auto& c : cases) {
        DisplayOptions options;
        options.showProgress = true;
        options.currentProgress = c.current;
        options.targetProgress = c.target;
        UITutorialVisualWidget::Show(options);
        EXPECT_FLOAT_EQ(widget->ProgressValue(), c.value) << c.text;
        EXPECT_EQ(widget->ProgressText(), c.text);
        // The panel the player sees carries the same figures.
        EXPECT_FLOAT_EQ(widget->objProgress.slider, c.value);
        EXPECT_EQ(widget->objProgress.txtProgress, c.text);
    }
    UITutorialVisualWidget::Clear();
    EXPECT_FALSE(widget->Options().showProgress);
    EXPECT_FALSE(widget->objProgress.visible);
    EXPECT_FALSE(widget->objTap.visible);
}

TEST_F(TutorialSteps, ADialogOfThreeTextsClosesOnTheThirdClickAfterItAppearedAndCallsBackOnce) {
    auto* dialog = UINPCDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    int calls = 0;
    dialog->Set(
        {"tut_welcome_1", "tut_welcome_2", "tut_farewell_1"}, [&] { ++calls; }, 0.5f);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_FALSE(dialog->IsShown()) << "waits for its delay";
    dialog->OnClick();
    game.Frames(40);
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->CurrentIndex(), 1) << "a click before it appeared is not counted";
    // The index counts from 1. Two clicks lead from text 1 to text 3 and the dialog stays open;
    // the third click closes it and runs the callback.
    dialog->OnClick();
    dialog->OnClick();
    EXPECT_TRUE(dialog->IsOpen());
    dialog->OnClick();
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(calls, 1);
    dialog->OnClick();
    EXPECT_EQ(calls, 1);
}

TEST_F(TutorialSteps, ASecondDialogFinishesTheFirstAndCancelsItsDelayedShowing) {
    auto* dialog = UINPCDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    int first = 0;
    int second = 0;
    dialog->Set(
        {"tut_welcome_1"}, [&] { ++first; }, 0.5f);
    dialog->Set(
        {"tut_farewell_1", "tut_farewell_2"}, [&] { ++second; }, 1.0f);
    // The first callback runs inside the second Set, so a step whose dialog is replaced still gets
    // its completion.
    EXPECT_EQ(first, 1) << "the open dialog finished first";
    // These 40 frames pass the first dialog's 0.5 s but not the second's 1.0 s. A delay left over
    // from the first would show the dialog here; the next 40 frames pass the second delay.
    game.Frames(40);
    EXPECT_FALSE(dialog->IsShown()) << "the first showing's delay no longer shows anything";
    game.Frames(40);
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->CurrentIndex(), 1) << "starts at the second dialog's first text";
    // Closing without reading the remaining text still counts as finishing and runs the callback.
    dialog->Close();
    EXPECT_EQ(second, 1);
}

TEST_F(TutorialSteps, ASkippedDialogForgetsItsCallback) {
    auto* dialog = UINPCDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    int skipped = 0;
    dialog->Set(
        {"tut_welcome_1"}, [&] { ++skipped; }, 0.0f);
    // Unlike Close, a skip drops the callback without running it.
    Events::OnTutorialStepSkipped.Raise();
    EXPECT_FALSE(dialog->IsOpen());
    dialog->Set(
        {"tut_farewell_1"}, [] {}, 0.0f);
    // Closing the later dialog runs whatever callback is stored, so one left over from the skipped
    // dialog would show up in the count.
    dialog->Close();
    EXPECT_EQ(skipped, 0) << "a later dialog does not finish the skipped one";
}

}  // namespace archipel::tutorial_steps_test
