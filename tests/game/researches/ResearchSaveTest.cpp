/*
 * Checks that research progress survives a save and that building unlocks follow from it after
 * loading. Each test starts a game on a temporary folder, saves it and lets it end, then reads
 * sv2.data as JSON. Two tests edit that JSON and write it back before a second game starts on the
 * same folder. The inner block matters: the first game must be saved and gone before the file is
 * read or changed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"
#include "game/generators/GeneratorConfig.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace {

using testing::TempFolder;
using testing::TestGame;

using content_ids::kFishingHut;
using content_ids::kLumberyard;
using content_ids::kUnlockFishingHut;
using content_ids::kUnlockLumberyard;

// ordered_json keeps the members in file order, which the key order check depends on; plain json
// would sort them.
nlohmann::ordered_json ReadSaveFile(const std::filesystem::path& folder) {
    std::ifstream in(folder / "sv2.data");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::ordered_json::parse(text.str());
}

const GeneratorConfig& Kind(uint64_t id) {
    return *MasterConfig::Current()->Get<GeneratorConfig>(id);
}

TEST(ResearchSave, RecordsSitUnderResearchesAndComeBack) {
    TempFolder folder;
    {
        TestGame game(folder.Path());
        App::Player->inventory.AddItem(100004, 3);
        // Three paid points fill the first level but not the whole research, which is why the
        // Fishing Hut kind is still locked after the reload.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(App::Player->researches.AddExp(kUnlockFishingHut, 1, true));
        ASSERT_TRUE(App::SaveManager->Save());
    }
    const auto save = ReadSaveFile(folder.Path());
    // The player's members keep their order: levels, then researches, then expeditions.
    std::vector<std::string> keys;
    for (auto& [key, value] : save.items()) keys.push_back(key);
    const auto at = [&keys](const std::string& k) {
        return std::find(keys.begin(), keys.end(), k) - keys.begin();
    };
    EXPECT_LT(at("levels"), at("researches"));
    EXPECT_LT(at("researches"), at("expeditions"));
    const auto& record = save["researches"]["datas"][std::to_string(kUnlockFishingHut)];
    // Comparing the dumped text fixes the names, values and order of the record's members at once.
    EXPECT_EQ(record.dump(), R"({"level":1,"expPoints":0,"templateID":610111,"ID":610111})");

    TestGame game(folder.Path());
    EXPECT_EQ(App::Player->researches.datas.at(kUnlockFishingHut).level, 1);
    EXPECT_FALSE(Kind(kFishingHut).isUnlocked);
    EXPECT_TRUE(Kind(kLumberyard).isUnlocked);
}

TEST(ResearchSave, AnOldSaveWithoutResearchesLoadsWithTheStartersOpen) {
    TempFolder folder;
    {
        TestGame game(folder.Path());
        ASSERT_TRUE(App::SaveManager->Save());
    }
    auto save = ReadSaveFile(folder.Path());
    save.erase("researches");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next game reads it.
    std::ofstream(folder.Path() / "sv2.data") << save.dump(2);
    engine::EngineLog::Clear();
    TestGame game(folder.Path());
    EXPECT_EQ(App::Player->sessionCount, 2) << "the save was read, not replaced";
    EXPECT_TRUE(App::Player->researches.IsCompleted(kUnlockLumberyard));
    EXPECT_FALSE(App::Player->researches.IsCompleted(kUnlockFishingHut));
    EXPECT_TRUE(Kind(kLumberyard).isUnlocked);
    EXPECT_FALSE(Kind(kFishingHut).isUnlocked);
}

TEST(ResearchSave, AStarterResearchIsCompleteEvenWhenTheSaveSaysOtherwise) {
    TempFolder folder;
    {
        TestGame game(folder.Path());
        ASSERT_TRUE(App::SaveManager->Save());
    }
    auto save = ReadSaveFile(folder.Path());
    auto& record = save["researches"]["datas"][std::to_string(kUnlockLumberyard)];
    // Zeroed as if never researched; loading has to complete the starter again and open its kind.
    record["level"] = 0;
    record["expPoints"] = 0;
    std::ofstream(folder.Path() / "sv2.data") << save.dump(2);
    TestGame game(folder.Path());
    EXPECT_TRUE(App::Player->researches.IsCompleted(kUnlockLumberyard));
    EXPECT_TRUE(Kind(kLumberyard).isUnlocked);
}

}  // namespace
}  // namespace archipel
