/*
 * Follows the initial tutorial through the manager: start, step changes, skips, completion,
 * restart and the events it reports. The state behind it is the tutorial's record in the player's
 * data, whose index is the step now running. Tests move it by clicking the dialog through, by
 * skipping, or by writing the index directly, and then ask the manager and TutorialHelper about
 * it. The game runs on a folder owned by the fixture, so it can be torn down and booted again on
 * the same save.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "core/ui/WindowManager.h"
#include "engine/Platform.h"
#include "game/tutorial/ShowDialogStep.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/UINPCDialog.h"
#include "tests/support/TestHost.h"

namespace archipel::tutorial_manager_test {

constexpr uint64_t kInitial = 710001;
constexpr uint64_t kCoins = 100001;

// The shipped game with its tutorials running: a new player meets the initial tutorial once the
// island's intro has played.
class TutorialManagerTest : public ::testing::Test {
protected:
    // Declared before the game because members are built in order and destroyed in reverse: the
    // folder exists when the game starts and outlives it.
    testing::TempFolder folder;
    std::unique_ptr<testing::TestGame> game =
        std::make_unique<testing::TestGame>(folder.Path(), testing::kTestUnix, 0, 42, true);

    // Looked up on each call and not stored, because the restart test replaces the whole game and
    // a kept reference would then point at the old player.
    static TutorialManager& Manager() { return App::Player->tutorial; }
    // Uses at(), which throws when the tutorial has no record yet, so a test can call this only
    // once the tutorial has been started.
    static TutorialData& Initial() { return Manager().datas.at(kInitial); }
    static const TutorialConfig& InitialConfig() {
        return *MasterConfig::Current()->Get<TutorialConfig>(kInitial);
    }
    static WindowManager& Windows() { return *WindowManager::Instance(); }
    // Clicks the quest-giver dialog through, once it has appeared.
    void ReadDialog() {
        // The dialog appears after a delay, and clicks made before that are not counted, so the
        // frames have to pass first.
        game->Frames(70);
        auto* dialog = UINPCDialog::Instance();
        ASSERT_NE(dialog, nullptr);
        // The limit of 10 clicks ends the loop even if the dialog never closes.
        for (int i = 0; i < 10 && dialog->IsOpen(); ++i) dialog->OnClick();
    }
    std::vector<nlohmann::ordered_json> AnalyticsEvents(const std::string& name) {
        // The cast is not checked at run time; it relies on the test host having installed the
        // local analytics service.
        auto& analytics = static_cast<engine::LocalAnalytics&>(*game->Engine().Services().analytics);
        std::vector<nlohmann::ordered_json> out;
        for (const auto& e : analytics.Events())
            if (e["event"] == name) out.push_back(e["params"]);
        return out;
    }
};

TEST_F(TutorialManagerTest, TheInitialTutorialStartsAfterTheIntroAndEveryQueryAnswersForIt) {
    ASSERT_EQ(TutorialHelper::InitialTut(), &InitialConfig());
    EXPECT_TRUE(Manager().IsActive(&InitialConfig()));
    EXPECT_TRUE(TutorialHelper::IsAnyRunning());
    EXPECT_FALSE(TutorialHelper::IsInitialCompleted());
    EXPECT_EQ(Initial().index, 0);
    EXPECT_GE(InitialConfig().StepCount(), 36);

    // Written directly to save playing sixteen steps. A step counts as completed once the index
    // has reached its number: at 16 the answer is yes for 16 and no for 17, at 17 it is yes for 17
    // and no for 18.
    Initial().index = 16;
    EXPECT_FALSE(TutorialHelper::IsInitialStepCompleted(17)) << "step 17 not reached at index 16";
    EXPECT_TRUE(TutorialHelper::IsInitialStepCompleted(16));
    Initial().index = 17;
    EXPECT_TRUE(TutorialHelper::IsInitialStepCompleted(17)) << "reached at index 17";
    EXPECT_FALSE(TutorialHelper::IsInitialStepCompleted(18));
    Initial().index = 0;
    // The flag outweighs the index: step 30 counts as completed although the index is 0.
    Initial().isCompleted = true;
    EXPECT_TRUE(TutorialHelper::IsInitialStepCompleted(30)) << "a completed tutorial has reached every step";
    Initial().isCompleted = false;

    // A disabled tutorial and a null one both count as completed, so nothing that waits for them
    // stays locked.
    TutorialConfig disabled;
    disabled.isEnabled = false;
    EXPECT_TRUE(Manager().IsCompleted(&disabled));
    EXPECT_TRUE(Manager().IsStepCompleted(&disabled, 5));
    EXPECT_TRUE(Manager().IsCompleted(nullptr));
}

TEST_F(TutorialManagerTest, WithoutAHelperEveryQuestionAboutTheInitialTutorialAnswersCompleted) {
    auto* helper = TutorialHelper::Instance();
    ASSERT_NE(helper, nullptr);
    game->Engine().Destroy(helper->gameObject());
    // Destroy only marks the object, and the flush removes it, so the questions below really find
    // no helper.
    game->Engine().FlushDestroyed();
    EXPECT_EQ(TutorialHelper::InitialTut(), nullptr);
    EXPECT_TRUE(TutorialHelper::IsInitialCompleted());
    EXPECT_TRUE(TutorialHelper::IsInitialStepCompleted(17));
}

TEST_F(TutorialManagerTest, ADialogStepMovesOnWhenClickedThroughAndTheNextStepStartsInTheSameCall) {
    ReadDialog();
    EXPECT_EQ(Initial().index, 1) << "the dialog step completed";
    const auto steps = AnalyticsEvents("tutorial_step_completed");
    ASSERT_FALSE(steps.empty());
    // Compared as text, which also fixes the order of the keys and the step number being sent as a
    // string.
    EXPECT_EQ(steps.front().dump(), R"({"name":"initialtutorial","step":"0"})");
}

TEST_F(TutorialManagerTest, LockedWindowsStayClosedUntilTheirStepIsCompleted) {
    // The research menu is unlocked by step 12, the quest menu by step 24.
    EXPECT_FALSE(Windows().IsOpened(WindowID::MenuResearchTreePanel));
    EXPECT_FALSE(Windows().IsOpened(WindowID::MenuQuests));
    ReadDialog();
    ASSERT_EQ(Initial().index, 1);
    EXPECT_FALSE(Windows().IsOpened(WindowID::MenuResearchTreePanel)) << "still locked at step 1";
    // Skipped forward to the step after the research dialog.
    while (Initial().index < 13 && !Initial().isCompleted) Manager().SkipCurrentStep();
    // The loop above stops at index 13, just past step 12 and well short of step 24, so of the two
    // menus only the research one may be open after these frames.
    game->Frames(70);
    EXPECT_TRUE(Windows().IsOpened(WindowID::MenuResearchTreePanel)) << "reopened when step 13 loads";
    EXPECT_FALSE(Windows().IsOpened(WindowID::MenuQuests));
}

TEST_F(TutorialManagerTest, ASkipClosesTheSkippedDialogButNotTheNextStepsOwn) {
    game->Frames(70);
    auto* dialog = UINPCDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsOpen());
    Manager().SkipCurrentStep();  // the welcome dialog
    EXPECT_FALSE(dialog->IsOpen());
    ASSERT_EQ(Initial().index, 1);
    Manager().SkipCurrentStep();  // the lumberyard
    Manager().SkipCurrentStep();  // the workers: the next step is a dialog
    ASSERT_EQ(Initial().index, 3);
    // The skip has to close the old dialog before the next step is activated. In the other order
    // it would close the dialog that step has just opened.
    EXPECT_TRUE(dialog->IsOpen()) << "the dialog of the step that follows the skip stays";
    game->Frames(70);
    ReadDialog();
    EXPECT_EQ(Initial().index, 4);
}

TEST_F(TutorialManagerTest, ACompletedTutorialIsNeverMadeTheRunningOne) {
    Manager().CompleteTutorial(&InitialConfig());
    EXPECT_TRUE(TutorialHelper::IsInitialCompleted());
    EXPECT_FALSE(TutorialHelper::IsAnyRunning());
    Manager().Run(&InitialConfig(), false);
    // A refused run must leave the running state untouched, or whatever waits for tutorials to end
    // would wait for one that never started.
    EXPECT_FALSE(TutorialHelper::IsAnyRunning()) << "refused, and not left counted as active";
    EXPECT_FALSE(Manager().IsActive(&InitialConfig()));
    // Forced, it starts over.
    Manager().Run(&InitialConfig(), true);
    EXPECT_TRUE(Manager().IsActive(&InitialConfig()));
    EXPECT_EQ(Initial().index, 0);
}

TEST_F(TutorialManagerTest, ASecondRunWhileOneRunsChangesNothing) {
    const int32_t index = Initial().index;
    Manager().Run(&InitialConfig(), false);
    EXPECT_TRUE(Manager().IsActive(&InitialConfig()));
    EXPECT_EQ(Initial().index, index);
}

TEST_F(TutorialManagerTest, ASecondCompletionOfOneActivationGrantsNothingAndClearsNothing) {
    // A dialog step with a reward of 5 coins, in a tutorial of two such steps.
    TutorialConfig two;
    // Built by hand and not registered with MasterConfig. The steps are activated directly, so no
    // manager moves between them and the test decides when each one completes.
    two.id = 709901;
    two.title = "two";
    for (int i = 0; i < 2; ++i) {
        auto step = std::make_unique<ShowDialogStep>();
        auto reward = std::make_unique<ItemReward>();
        reward->item = ConfigRef<ItemConfig>(kCoins);
        reward->amount = 5;
        step->complitionReward = Poly<Reward>(std::move(reward));
        // Only the second step blocks windows, so the state of the block shows whether a late
        // completion of the first step has cleared something that is not its own.
        step->blockWindowOpening = i == 1;
        step->texts = {"tut_welcome_1"};
        two.steps.emplace_back(std::move(step));
    }
    // The initial tutorial out of the way, the dialog is this test's alone.
    Manager().CompleteTutorial(&InitialConfig());
    TutorialData record;
    record.templateID = two.id;
    // Read after the initial tutorial was completed, so nothing granted by that completion enters
    // the comparison.
    const double before = App::Player->inventory.GetAmount(kCoins);
    int moves = 0;
    two.steps[0]->Activate(record, [&] { ++moves; });
    two.steps[0]->Complete(true);
    // The next step has set up its window block meanwhile.
    two.steps[1]->Activate(record, [] {});
    ASSERT_TRUE(Windows().BlockOpening);
    // The first step was already completed. Acting on this call would pay another 5 coins, move on
    // a second time and lift the block the second step has just set.
    two.steps[0]->Complete(true);
    EXPECT_EQ(moves, 1) << "moved on once";
    EXPECT_DOUBLE_EQ(App::Player->inventory.GetAmount(kCoins), before + 5) << "rewarded once";
    EXPECT_TRUE(Windows().BlockOpening) << "the next step's block stays";
    two.steps[1]->Complete(false);
    EXPECT_FALSE(Windows().BlockOpening);
}

TEST_F(TutorialManagerTest, TheRunningStepResumesAfterARestartWithItsCounterAtZero) {
    ReadDialog();
    ASSERT_EQ(Initial().index, 1);
    App::Player->tutorial.SkipCurrentStep();  // the lumberyard step
    ASSERT_EQ(Initial().index, 2);
    // Gives the counter a value to lose. The index survives the restart, while the counter starts
    // again at 0 because the resumed step is activated anew.
    Initial().currentStepProgress = 2;
    ASSERT_TRUE(App::SaveManager->Save());
    // The old game goes first. Assigning the new one directly would build it while the old one is
    // still alive, and both would share the static App pointers and the save folder.
    game.reset();
    game = std::make_unique<testing::TestGame>(folder.Path(), testing::kTestUnix, 0, 42, true);
    EXPECT_TRUE(Manager().IsActive(&InitialConfig()));
    EXPECT_EQ(Initial().index, 2);
    EXPECT_DOUBLE_EQ(Initial().currentStepProgress, 0.0);
}

TEST_F(TutorialManagerTest, TheEndOfTheTutorialIsAnnouncedOnceAndReported) {
    int completed = 0;
    Subscription counting(Events::OnTutorialCompleted, [&] { ++completed; });
    // The limit of 100 ends the loop even if a skip stops moving the tutorial forward.
    for (int i = 0; i < 100 && !Initial().isCompleted; ++i) Manager().SkipCurrentStep();
    EXPECT_TRUE(Initial().isCompleted);
    // A finished tutorial rests one past its last step, so the index equals the step count.
    EXPECT_EQ(Initial().index, InitialConfig().StepCount());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(TutorialHelper::IsAnyRunning());
    // Skipped steps are reported like played ones, one event for each.
    EXPECT_EQ(AnalyticsEvents("tutorial_step_completed").size(),
              static_cast<size_t>(InitialConfig().StepCount()));
    // The end goes to the attribution service once, through the analytics catalogue.
    auto& attribution = static_cast<engine::LocalAttribution&>(*game->Engine().Services().attribution);
    int ends = 0;
    for (const auto& e : attribution.Events()) ends += e["attribution_event"] == "tutorial" ? 1 : 0;
    EXPECT_EQ(ends, 1);
}

}  // namespace archipel::tutorial_manager_test
