/*
 * Checks the initial tutorial's content against the rest of the game's data, and checks that
 * broken content stops the boot. The first two tests boot a test game and read the tutorial from
 * MasterConfig. The second one goes through the JSON each step writes of itself, so references are
 * found by field name and not by step class. The third test works on a temporary copy of the
 * content folder with one file replaced, and boots a GameHost on it to read the error it returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/GameHost.h"
#include "core/configs/MasterConfig.h"
#include "core/language/LanguageTemplate.h"
#include "core/ui/WindowManager.h"
#include "game/levels/LevelManager.h"
#include "game/quests/QuestTask.h"
#include "game/quests/QuestlineTemplate.h"
#include "game/quests/SellGoodsQuest.h"
#include "game/rewards/ChestConfig.h"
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
    ASSERT_GE(initial->StepCount(), 36);
    std::set<std::string> kinds;
    for (const auto& step : initial->steps) {
        ASSERT_TRUE(step);
        kinds.insert(step->Kind());
    }
    // The set drops repeats, so 12 is the number of different kinds. It has to be changed by hand
    // when the tutorial gains or loses a kind.
    EXPECT_EQ(kinds.size(), 12u);
    // Positions count from 0. Adding or removing a step ahead of these two shifts them to another
    // index and breaks this check.
    EXPECT_EQ(initial->GetStep(20)->Kind(), "OpenChestStep");
    EXPECT_EQ(initial->GetStep(34)->Kind(), "OpenChestStep");
    EXPECT_EQ(initial->GetStep(initial->StepCount()), nullptr) << "past the end: none, with an error";
}

// Walks the tasks of each questline, skipping empty ones, and returns the first match or null. The
// questline keeps ownership, so the pointer is good only while the configurations are loaded.
const QuestTask* FindQuestTask(uint64_t id) {
    for (const auto* line : MasterConfig::Current()->GetAll<QuestlineTemplate>())
        for (const auto& task : line->tasks)
            if (task && task->id == id) return task.get();
    return nullptr;
}

// Every id a step of the initial tutorial names is there in the game: configurations (buildings,
// items, expeditions, researches), quest tasks, windows, chest kinds, plots of the island and the
// texts in every language. A step that names something missing completes at once or waits
// forever, so nothing else shows such a fault.
TEST(TutorialContent, EveryIdAStepNamesExistsInTheContent) {
    testing::TestGame game;
    const TutorialConfig* initial = MasterConfig::Current()->Get<TutorialConfig>(710001);
    ASSERT_NE(initial, nullptr);
    const auto languages = MasterConfig::Current()->GetAll<LanguageTemplate>();
    ASSERT_FALSE(languages.empty());
    auto* windows = WindowManager::Instance();
    ASSERT_NE(windows, nullptr);
    for (int32_t index = 0; index < initial->StepCount(); ++index) {
        const auto& step = *initial->GetStep(index);
        const nlohmann::ordered_json fields = step.WriteFields();
        // Adds the step's index, kind and fields to any failure below, which otherwise would name
        // just the key.
        SCOPED_TRACE("step " + std::to_string(index) + " " + step.Kind() + " " + fields.dump());
        // A key is checked only if the step wrote it, so one loop serves steps of different kinds.
        // Find proves that the id exists, not that it belongs to the right type of configuration.
        for (const char* key :
             {"generatorConfig", "currencyConfig", "itemToSellConfig", "expeditionToSend", "config"}) {
            if (fields.contains(key)) {
                EXPECT_NE(MasterConfig::Current()->Find(fields[key].get<uint64_t>()), nullptr) << key;
            }
        }
        if (fields.contains("questTask")) {
            EXPECT_NE(FindQuestTask(fields["questTask"].get<uint64_t>()), nullptr) << "questTask";
        }
        if (fields.value("requiresQuest", false)) {
            // The quest pointer is used further down, so a missing quest ends the test with
            // ASSERT, where most other checks here go on to the next step.
            const QuestTask* quest = FindQuestTask(fields["requiredQuest"].get<uint64_t>());
            ASSERT_NE(quest, nullptr) << "requiredQuest";
            // The sale step waits for a sale quest of the item it sells.
            const auto* sale = dynamic_cast<const SellGoodsQuest*>(quest);
            ASSERT_NE(sale, nullptr) << "the required quest is a sale quest";
            EXPECT_EQ(sale->itemToSell.id, fields["itemToSellConfig"].get<uint64_t>());
        }
        // Read without a contains check: operator[] on a const JSON object requires the key to
        // exist, so every step has to write this field, if only as an empty list. The same goes
        // for complitionReward below.
        for (const auto& window : fields["windowsToUnlock"]) {
            EXPECT_NE(windows->Get(static_cast<WindowID>(window.get<int32_t>())), nullptr) << "window " << window;
        }
        if (fields.contains("chestType")) {
            // Chest configurations are compared by type and not by id, so all of them are scanned.
            // The JSON holds the type as a number, hence the cast.
            bool found = false;
            for (const auto* chest : MasterConfig::Current()->GetAll<ChestConfig>())
                found = found || static_cast<int32_t>(chest->type) == fields["chestType"].get<int32_t>();
            EXPECT_TRUE(found) << "a chest of type " << fields["chestType"];
        }
        if (fields.contains("slotIndex")) {
            EXPECT_NE(LevelManager::GetSlotCompoenent(fields["slotIndex"].get<int32_t>()), nullptr) << "plot";
        }
        const auto& reward = fields["complitionReward"];
        // A step without a reward, or with a reward that has no item, passes here unchecked.
        if (reward.is_object() && reward.contains("item")) {
            EXPECT_NE(MasterConfig::Current()->Find(reward["item"].get<uint64_t>()), nullptr) << "reward item";
        }
        for (const char* key : {"texts", "stackDialogs"}) {
            if (!fields.contains(key)) continue;
            for (const auto& text : fields[key])
                for (const auto* language : languages)
                    EXPECT_TRUE(language->values.count(text.get<std::string>()))
                        << text << " in " << language->languageCode;
        }
    }
}

// A tutorial that names a building that does not exist, or a step kind nobody knows, stops the
// start with an error that names the file.
TEST(TutorialContent, ABrokenTutorialIsAClearErrorNotACrash) {
    // The third text has a known kind with a wrong value: a word where a number belongs. All three
    // keep the id and name of the real tutorial, because they take the place of its file.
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
        // Made anew for each text, so one broken file cannot affect the next case.
        testing::TempFolder content;
        fs::copy(engine::DefaultContentFolder(), content.Path(), fs::copy_options::recursive);
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before Boot reads it. The copy has to come first, or it would meet a file that
        // already exists.
        std::ofstream(content.Path() / "tutorials.json", std::ios::trunc) << text;
        testing::TempFolder data;
        testing::PresetDevicePrefs(data.Path());
        HostOptions options;
        options.dataFolder = data.Path();
        options.contentFolder = content.Path();
        options.startUnix = testing::kTestUnix;
        GameHost host(options);
        auto error = host.Boot();
        // The error is dereferenced below, which needs a value to be there.
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("tutorials.json"), std::string::npos) << *error;
    }
}

}  // namespace archipel::tutorial_content_test
