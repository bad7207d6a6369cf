#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "apps/archipel/console/Console.h"
#include "tests/support/TestHost.h"

namespace archipel::tutorial_scenario_test {

// A new player plays the first part of the initial tutorial through the console with the
// player's own actions (builds, sells, upgrades, research, a voyage, clicks on the dialog), never
// a skip; a restart at three points resumes at the same step.
class TutorialScenario : public ::testing::Test {
protected:
    using Json = Console::Json;

    void Boot() {
        HostOptions options;
        options.dataFolder = folder.Path();
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = 11;
        options.startUnix = testing::kTestUnix;
        options.tutorials = true;
        testing::PresetDevicePrefs(folder.Path());
        console = std::make_unique<Console>(options);
        ASSERT_FALSE(console->Boot().has_value());
    }
    void SetUp() override { Boot(); }

    Json Run(const std::string& line) {
        auto answer = console->Execute(line);
        EXPECT_TRUE(answer.has_value()) << line;
        EXPECT_TRUE(answer && (*answer)["ok"] == true) << line << " -> " << (answer ? answer->dump() : "");
        return answer ? *answer : Json();
    }
    Json Tutorial() { return Run("tutorial"); }
    int Step() {
        const Json t = Tutorial();
        return t.contains("step") ? t["step"].get<int>() : -1;
    }
    std::string Kind() { return Tutorial().value("kind", ""); }
    // Waits for the dialog to appear, then clicks it through.
    void ReadDialog() {
        Run("run 1.5");
        for (int i = 0; i < 6 && Tutorial()["dialog"]["open"] == true; ++i) Run("tutorial click");
    }
    // Game time passes until the step moves on (workers walking, goods produced).
    void WaitForStepAfter(int step, int seconds = 120) {
        for (int i = 0; i < seconds && Step() == step; ++i) Run("run 1");
    }
    void RestartAndExpectStep(int step) {
        Run("restart");
        EXPECT_EQ(Step(), step) << "resumed at the same step";
    }

    testing::TempFolder folder;
    std::unique_ptr<Console> console;
};

TEST_F(TutorialScenario, TheFirstPartPlaysWithRealActionsAndResumesAfterRestarts) {
    Json t = Tutorial();
    EXPECT_EQ(t["running"], "initial_tutorial");
    EXPECT_EQ(t["step"], 0);
    EXPECT_EQ(t["kind"], "ShowDialogStep");
    ReadDialog();

    ASSERT_EQ(Step(), 1);
    t = Tutorial();
    EXPECT_EQ(t["kind"], "BuyBuildingStep");
    EXPECT_EQ(t["pointer"]["target"], "slot 1") << t.dump();
    EXPECT_EQ(t["pointer"]["space"], "world");
    Run("build 1 lumberyard");

    ASSERT_EQ(Step(), 2);
    EXPECT_EQ(Kind(), "SendWorkersStep");
    Run("run 2");
    RestartAndExpectStep(2);
    EXPECT_EQ(Tutorial()["progress"], 0.0) << "a counting step starts again from 0";
    WaitForStepAfter(2);

    ASSERT_EQ(Step(), 3);
    ReadDialog();
    ASSERT_EQ(Step(), 4);
    EXPECT_EQ(Kind(), "SellResourcesFromStorageStep");
    Run("run 20");  // more wood reaches the storage
    Run("window open StackPopup");
    ReadDialog();  // the storage's own dialog
    t = Tutorial();
    EXPECT_EQ(t["pointer"]["control"], "SellAll") << t.dump();
    Run("press StackPopup SellAll wood");
    t = Tutorial();
    EXPECT_EQ(t["pointer"]["control"], "Close") << "sold: the storage is to be closed";
    Run("window close StackPopup");
    Run("run 0.5");

    // 50 coins to start, the sale and the step's reward cover the plot.
    ASSERT_EQ(Step(), 6) << "the coins were already held";
    EXPECT_EQ(Kind(), "BuyLevelSlotStep");
    Run("slot buy 0");
    ASSERT_EQ(Step(), 7);
    ReadDialog();
    ASSERT_EQ(Step(), 8);
    RestartAndExpectStep(8);
    EXPECT_EQ(Kind(), "BuyBuildingStep");
    Run("build 0 quarry");
    ASSERT_EQ(Step(), 9);
    WaitForStepAfter(9);
    ASSERT_EQ(Step(), 10);
    ReadDialog();

    ASSERT_EQ(Step(), 11);
    EXPECT_EQ(Kind(), "UpgradeBuildingStep");
    Run("upgrade 1 ProductionTime");
    Run("run 0.5");
    ASSERT_EQ(Step(), 12);
    ReadDialog();
    ASSERT_EQ(Step(), 13);
    EXPECT_EQ(Kind(), "BuyResearchTreeStep");
    EXPECT_EQ(Tutorial()["pointer"]["target"], "MenuResearchTreePanel");
    // The upgrade step's reward brought the research points.
    Run("research add unlock_fishing_hut 8");
    Run("run 0.5");
    ASSERT_EQ(Step(), 14);
    ReadDialog();

    ASSERT_EQ(Step(), 15);
    EXPECT_EQ(Kind(), "SendExpeditionStep");
    Run("expedition start first_voyage sloop");
    RestartAndExpectStep(15);
    Run("run 61");
    Run("expedition claim first_voyage");
    Run("run 0.5");
    ASSERT_EQ(Step(), 16);
    t = Tutorial();
    EXPECT_FALSE(t["initialCompleted"].get<bool>());
}

TEST_F(TutorialScenario, TheTutorialCommandRefusesWhatItCannotDo) {
    auto refused = [this](const std::string& line) {
        auto answer = console->Execute(line);
        return answer && (*answer)["ok"] == false;
    };
    EXPECT_TRUE(refused("tutorial dance"));
    EXPECT_TRUE(refused("tutorial skip now"));
    Run("tutorial complete");
    EXPECT_TRUE(Tutorial()["initialCompleted"].get<bool>());
    EXPECT_TRUE(refused("tutorial skip")) << "nothing runs";
    EXPECT_TRUE(refused("tutorial click"));
}

}  // namespace archipel::tutorial_scenario_test
