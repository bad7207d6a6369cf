/*
 * Checks the shipped tutorial data from both sides: the real content must load with enough steps
 * of enough kinds, and damaged content must make the boot return an error. The first test reads
 * the config out of a running test game. The second builds a content folder for each case and
 * boots a host itself, because there a failed boot is the expected result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/GameHost.h"
#include "core/configs/MasterConfig.h"
#include "game/tutorial/TutorialConfig.h"
#include "tests/support/TestHost.h"

namespace archipel::tutorial_content_test {

namespace fs = std::filesystem;

// The shipped initial tutorial: long enough for the steps other features wait for, and every
// step kind in it.
TEST(TutorialContent, TheInitialTutorialUsesEveryStepKindAndReachesTheFixedSteps) {
    testing::TestGame game;
    const TutorialConfig* initial = MasterConfig::Current()->Get<TutorialConfig>(710001);
    ASSERT_NE(initial, nullptr);
    // An ASSERT, because steps 20 and 34 are dereferenced below and a shorter list may not hold
    // them.
    ASSERT_GE(initial->StepCount(), 36);
    std::set<std::string> kinds;
    for (const auto& step : initial->steps) {
        ASSERT_TRUE(step);
        kinds.insert(step->Kind());
    }
    EXPECT_EQ(kinds.size(), 12u);
    EXPECT_EQ(initial->GetStep(20)->Kind(), "OpenChestStep");
    EXPECT_EQ(initial->GetStep(34)->Kind(), "OpenChestStep");
    EXPECT_EQ(initial->GetStep(initial->StepCount()), nullptr) << "past the end: none, with an error";
}

// A tutorial that names a building that does not exist, or a step kind nobody knows, stops the
// start with an error that names the file.
TEST(TutorialContent, ABrokenTutorialIsAClearErrorNotACrash) {
    const char* cases[] = {
        R"({"configs": [{"kind": "TutorialConfig", "id": 710001, "name": "initial_tutorial", "title": "t",
            "steps": [{"kind": "BuyBuildingStep", "generatorConfig": 499999, "slotIndex": 1}]}]})",
        R"({"configs": [{"kind": "TutorialConfig", "id": 710001, "name": "initial_tutorial", "title": "t",
            "steps": [{"kind": "DanceStep"}]}]})",
        R"({"configs": [{"kind": "TutorialConfig", "id": 710001, "name": "initial_tutorial", "title": "t",
            "steps": [{"kind": "SendWorkersStep", "count": "many"}]}]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        testing::TempFolder content;
        // The whole content tree is copied first, so the tutorials file is the only thing that
        // differs from the shipped content.
        fs::copy(engine::DefaultContentFolder(), content.Path(), fs::copy_options::recursive);
        // The stream is a temporary, closed and flushed at the end of this statement, so the host
        // reads the complete text.
        std::ofstream(content.Path() / "tutorials.json", std::ios::trunc) << text;
        testing::TempFolder data;
        testing::PresetDevicePrefs(data.Path());
        HostOptions options;
        options.dataFolder = data.Path();
        options.contentFolder = content.Path();
        options.startUnix = testing::kTestUnix;
        GameHost host(options);
        auto error = host.Boot();
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("tutorials.json"), std::string::npos) << *error;
    }
}

}  // namespace archipel::tutorial_content_test
