/*
 * Boots the game on save files that are damaged, extreme or not regular files, and checks that the
 * player survives and that a save which could not be read or set aside is left in place. Most
 * tests follow one path: PlayOnce writes sv2.data into a temporary folder, the test alters it, and
 * a new TestGame on that folder loads it. The result is read from App::Player, the engine log, the
 * copies counted by KeptAside, and savingOff, which holds a value when the run refuses to save.
 * App is global, so one game must have ended before the next starts, which is what the inner
 * scopes are for.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorsManager.h"
#include "game/levels/LevelManager.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace save_robustness_test {

using testing::TempFolder;
using testing::TestGame;
namespace fs = std::filesystem;

// The amount's key in the save as well as the item's ID. The log texts expected below spell it out
// in their paths, so they change together with it.
constexpr uint64_t kCoins = 100001;
constexpr double kMax = std::numeric_limits<double>::max();

// Level and text must match on the same line. The log outlives a single game, so a test that needs
// a line from its own boot clears the log first.
bool Logged(engine::LogLevel level, const std::string& part) {
    for (auto& line : engine::EngineLog::Last(500))
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

// A position of 0 makes rfind match at the start of the name only, so sv2.data itself and its
// temporary files are not counted.
int KeptAside(const fs::path& folder) {
    int kept = 0;
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("sv2.data.unreadable-", 0) == 0) ++kept;
    return kept;
}

// A save of a played game: a second session with a few coins more than the start.
void PlayOnce(const fs::path& folder, int32_t level = 0) {
    // The game ends when this function returns, so a caller can boot on the same folder straight
    // away. That next boot is session 2.
    TestGame game(folder);
    App::Player->displayName = "Keeper";
    App::Player->playerExperience.level = level;
    App::Player->inventory.AddItem(kCoins, 1234);
    game.Frames(60);
    // A fatal assertion in a helper leaves only the helper. The calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(App::SaveManager->Save());
}

// Restarting from the folder finds the same player, and saves normally afterwards.
void ExpectPlayerKept(const fs::path& folder, int32_t sessions = 2) {
    TestGame game(folder, testing::kTestUnix + 60);
    ASSERT_NE(App::Player, nullptr);
    // Each boot that loads the save adds one: PlayOnce leaves 1, so the default expects 2, and a
    // test that booted once more in between passes 3.
    EXPECT_EQ(App::Player->sessionCount, sessions);
    EXPECT_EQ(App::Player->displayName, "Keeper");
    // No copy set aside means that the load accepted the file instead of starting a new player.
    EXPECT_EQ(KeptAside(folder), 0);
    EXPECT_FALSE(App::SaveManager->savingOff.has_value());
    game.Frames(60 * 2);
    EXPECT_TRUE(App::SaveManager->Save());
}

TEST(SaveNumbers, GrantingTheLargestAmountTwiceKeepsThePlayerAcrossARestart) {
    TempFolder folder;
    PlayOnce(folder.Path());
    {
        TestGame game(folder.Path());
        EXPECT_TRUE(App::Player->inventory.AddItem(kCoins, 1e308));
        // One grant of 1e308 still fits below the largest double, about 1.8e308. The second would
        // make 2e308, which is infinity in plain arithmetic. The call still returns true because
        // the grant is capped, not refused.
        EXPECT_TRUE(App::Player->inventory.AddItem(kCoins, 1e308));
        EXPECT_EQ(App::Player->inventory.GetAmount(kCoins), kMax) << "stops at the largest finite amount";
        EXPECT_FALSE(App::Player->inventory.AddItem(kCoins, std::nan(""))) << "NaN is refused";
        EXPECT_TRUE(App::Player->inventory.AddItem(kCoins, std::numeric_limits<double>::infinity()));
        EXPECT_EQ(App::Player->inventory.GetAmount(kCoins), kMax);
        ASSERT_TRUE(App::SaveManager->Save());
    }
    // PlayOnce was session 1 and the block above session 2, so the helper sees 3 and the boot
    // after it 4.
    ExpectPlayerKept(folder.Path(), 3);
    TestGame game(folder.Path());
    EXPECT_EQ(App::Player->sessionCount, 4);
    EXPECT_EQ(App::Player->inventory.GetAmount(kCoins), kMax);
}

TEST(SaveNumbers, ASteepRemoteLevelCurveKeepsTheThresholdFinite) {
    TempFolder folder;
    PlayOnce(folder.Path(), 3);
    // Has to be in the folder before the boot. 3e38 is still below the largest float, about
    // 3.4e38, so the multiplier stays finite and the threshold is what has to be held at the
    // limit.
    std::ofstream(folder.Path() / "remote_config.json") << R"({"210001":{"expMutliplier":3e38}})";
    {
        TestGame game(folder.Path());
        game.Frames(60);
        const auto& experience = App::Player->playerExperience;
        // Without this check the finite threshold below would prove nothing, since an ignored
        // remote file would give one too.
        EXPECT_FLOAT_EQ(experience.multiplier, 3e38f) << "the remote value was applied";
        EXPECT_TRUE(std::isfinite(experience.currentThreshold));
        EXPECT_EQ(experience.currentThreshold, kMax);
        ASSERT_TRUE(App::SaveManager->Save());
    }
    ExpectPlayerKept(folder.Path(), 3);
}

// Older builds wrote infinities and NaN as null; other writers put bare NaN and Infinity. One such
// number is repaired in its field (logged), and the rest of the player stays.
TEST(SaveNumbers, ANonFiniteNumberInOneFieldRepairsThatFieldOnly) {
    // The text goes into the file as it stands, quotes included, so a row can hold tokens that a
    // JSON tree cannot. A null log marks the row that needs no repair.
    struct Case {
        const char* text;  // what stands in the coins' amount
        double amount;     // the coins after the load
        const char* log;   // the warning that tells of the repair
    } cases[] = {
        {"null", 0, "/inventory/items/100001/amount': not a number"},
        {"NaN", 0, "/inventory/items/100001/amount': not a number"},
        {"\"NaN\"", 0, "/inventory/items/100001/amount': not a number"},
        {"Infinity", kMax, "/inventory/items/100001/amount': out of range"},
        {"inf", kMax, "/inventory/items/100001/amount': out of range"},
        {"1e400", kMax, "/inventory/items/100001/amount': out of range"},
        // No rule makes an amount negative.
        {"-Infinity", 0, "of 100001 is taken as 0"},
        {"\"-inf\"", 0, "of 100001 is taken as 0"},
        {"-1e308", 0, "of 100001 is taken as 0"},
        {"1e308", 1e308, nullptr},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        PlayOnce(folder.Path());
        const auto path = folder.Path() / "sv2.data";
        auto save = nlohmann::ordered_json::parse(*engine::ReadFile(path));
        // The tree cannot hold a bare NaN or 1e400, so a marker string takes the place of the
        // number. After the dump its three characters, the quotes and the @, are exchanged for the
        // raw text.
        save["inventory"]["items"][std::to_string(kCoins)]["amount"] = "@";
        // A known value in an unrelated field shows that the rest of the file was really read.
        save["adsWatched"] = 4;
        std::string text = save.dump(2);
        text.replace(text.find("\"@\""), 3, c.text);
        std::ofstream(path, std::ios::trunc) << text;
        engine::EngineLog::Clear();
        TestGame game(folder.Path());
        EXPECT_EQ(App::Player->sessionCount, 2) << c.text;
        EXPECT_EQ(App::Player->adsWatched, 4) << c.text;
        EXPECT_EQ(App::Player->inventory.GetAmount(kCoins), c.amount) << c.text;
        EXPECT_EQ(KeptAside(folder.Path()), 0) << c.text;
        if (c.log) {
            EXPECT_TRUE(Logged(engine::LogLevel::Warning, c.log)) << c.text;
        }
    }
}

// Parse clamps a number to the nearest end of its field's range and reports each repair in the
// list. For example, 99999999999 in an int32 field becomes 2147483647, while -5 in an unsigned ID
// becomes 0.
TEST(SaveNumbers, WholeNumbersBeyondTheirFieldAreClampedAndIdsBelowZeroAreZero) {
    Player player;
    std::vector<std::string> repairs;
    ASSERT_TRUE(SaveManager::Parse(
        R"({"sessionCount": 1e308, "adsWatched": -1e308, "offersPurchased": 99999999999,
            "levels": {"lastPlayedLevelTplID": -5}, "playerExperience": {"multiplier": 1e300},
            "expeditions": {"selectedExpeditionID": 18446744073709551616}})",
        player, &repairs));
    EXPECT_EQ(player.sessionCount, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(player.adsWatched, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(player.offersPurchased, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(player.levels.lastPlayedLevelTplID, 0u);
    EXPECT_EQ(player.playerExperience.multiplier, std::numeric_limits<float>::max());
    // 2^64 reads as a double one past the range of uint64 (a cast of it would be undefined).
    EXPECT_EQ(player.expeditions.selectedExpeditionID, std::numeric_limits<uint64_t>::max());
    // One entry for each of the six numbers in the text, as all of them lie outside their fields.
    EXPECT_EQ(repairs.size(), 6u);
    // Texts and fractions where whole numbers belong are still a broken file, not a repair.
    EXPECT_THROW(SaveManager::Parse(R"({"sessionCount": "many"})", player), FieldError);
    // 2.5 has a fraction and is rejected, while 1e308 above is a whole number in spite of its
    // exponent and is only clamped.
    EXPECT_THROW(SaveManager::Parse(R"({"sessionCount": 2.5})", player), FieldError);
    // Content is not repaired: the same number there is an error that names it.
    FieldReader content("expeditions.json", FieldReader::Lists::Replace);
    uint64_t id = 0;
    EXPECT_THROW(content.Read(nlohmann::json::parse("18446744073709551616"), id), FieldError);
}

// Every number of a real save replaced in turn by an extreme value, NaN or an infinity: the
// restart keeps the player.
TEST(SaveNumbers, EveryNumberOfTheSaveCanBeExtremeAndTheRestartKeepsThePlayer) {
    TempFolder source;
    PlayOnce(source.Path());
    {
        // A building that has produced, so its record and figures are in the save.
        TestGame game(source.Path());
        GeneratorConfig* producer = nullptr;
        // Testing producer last keeps the first building that is neither a barrack nor a
        // converter. Later matches leave it alone.
        for (auto* config : MasterConfig::Current()->GetAll<GeneratorConfig>())
            if (!config->isBarrack && !config->IsConverter() && !producer) producer = config;
        ASSERT_NE(producer, nullptr);
        auto& player = *App::Player;
        // The building goes into slot 1, which has to be bought first, but only if the player does
        // not own it yet.
        if (!player.levels.IsSlotBought(1)) player.levels.BuyLevelSlot(1, false);
        ASSERT_TRUE(player.generators.Buy(producer->id, 1, false));
        game.Frames(60 * 10);
        ASSERT_TRUE(App::SaveManager->Save());
    }
    const std::string original = *engine::ReadFile(source.Path() / "sv2.data");
    const auto tree = nlohmann::ordered_json::parse(original);
    std::vector<std::string> pointers;
    // A std::function rather than auto, because the lambda has to call itself by name. It gathers
    // a JSON pointer for each number, such as /inventory/items/100001/amount, with the index as
    // the step into an array.
    std::function<void(const nlohmann::ordered_json&, const std::string&)> walk =
        [&](const nlohmann::ordered_json& j, const std::string& at) {
            if (j.is_number()) pointers.push_back(at);
            if (j.is_object())
                for (auto& [key, value] : j.items()) walk(value, at + "/" + key);
            if (j.is_array())
                for (size_t i = 0; i < j.size(); ++i) walk(j[i], at + "/" + std::to_string(i));
        };
    walk(tree, "");
    // Guards against an empty run: if the save held few numbers, the loops below would pass while
    // checking next to nothing.
    ASSERT_GT(pointers.size(), 60u);

    const char* replacements[] = {"1e308", "-1e308", "NaN", "inf", "-Infinity"};
    for (const auto& pointer : pointers) {
        for (const char* replacement : replacements) {
            auto changed = tree;
            changed[nlohmann::ordered_json::json_pointer(pointer)] = "@";
            std::string text = changed.dump(2);
            text.replace(text.find("\"@\""), 3, replacement);
            Player player;
            // Catching here turns a throw into a failure that names the number and its
            // replacement, and the remaining combinations still run.
            try {
                EXPECT_TRUE(SaveManager::Parse(text, player)) << pointer << " = " << replacement;
            } catch (const std::exception& e) {
                ADD_FAILURE() << pointer << " = " << replacement << ": " << e.what();
            }
        }
    }

    // The whole game on changed files: boot, a few seconds of play, a save that loads again. Each
    // file changes a handful of numbers at once (every number with every replacement once over
    // all files): booting the game once per number and replacement would take minutes under the
    // sanitizers, and each number on its own was read above.
    constexpr size_t kNumbersPerBoot = 24;
    TempFolder folder;
    // Five rounds, one for each replacement. Number 0 gets 1e308 in round 0, -1e308 in round 1 and
    // so on, while number 1 is always one step ahead of it. After the last round every number has
    // had each replacement once.
    for (size_t round = 0; round < std::size(replacements); ++round) {
        for (size_t first = 0; first < pointers.size(); first += kNumbersPerBoot) {
            auto changed = tree;
            std::string changes;
            std::vector<const char*> written;
            for (size_t i = first; i < std::min(first + kNumbersPerBoot, pointers.size()); ++i) {
                // The replacements rotate, so one file mixes them.
                const char* replacement = replacements[(round + i) % std::size(replacements)];
                changed[nlohmann::ordered_json::json_pointer(pointers[i])] = "@";
                written.push_back(replacement);
                changes += pointers[i] + " = " + replacement + "; ";
            }
            SCOPED_TRACE(changes);
            std::string text = changed.dump(2);
            // All markers look the same and find takes the first one left, so the replacements are
            // handed out in the order of the text. This fits only because the pointers were
            // collected in the order in which the ordered tree is dumped. Sorting them, or using a
            // tree that sorts its keys, would put values into the wrong fields.
            for (const char* replacement : written) text.replace(text.find("\"@\""), 3, replacement);
            // Starts each file from an empty folder. A copy set aside in an earlier round would
            // otherwise be counted by KeptAside in this one.
            fs::remove_all(folder.Path());
            fs::create_directories(folder.Path());
            fs::copy_file(source.Path() / "prefs.json", folder.Path() / "prefs.json");
            std::ofstream(folder.Path() / "sv2.data") << text;
            {
                TestGame game(folder.Path());
                ASSERT_NE(App::Player, nullptr);
                EXPECT_EQ(App::Player->displayName, "Keeper");
                EXPECT_EQ(KeptAside(folder.Path()), 0);
                game.Frames(60 * 3);
                EXPECT_TRUE(App::SaveManager->Save());
            }
            // The file is read once the game has ended, so this is the last text it left behind.
            // An entry in the repairs means that the game itself wrote a number outside its
            // field's range.
            Player again;
            std::vector<std::string> repairs;
            const auto saved = *engine::ReadFile(folder.Path() / "sv2.data");
            EXPECT_TRUE(SaveManager::Parse(saved, again, &repairs));
            for (const auto& r : repairs) ADD_FAILURE() << "written again as a number to repair: " << r;
            if (HasFatalFailure()) return;
        }
    }
}

// With loop set, sv2.data is a link to its own name, which can never be resolved. Otherwise it is
// a folder with something in it. Both exist but cannot be read as a file, so the game must run
// with saving off.
TEST(SaveFile, AFolderOrALinkLoopInItsPlaceIsNeverReplaced) {
    for (const bool loop : {false, true}) {
        TempFolder folder;
        const auto path = folder.Path() / "sv2.data";
        if (loop)
            fs::create_symlink("sv2.data", path);
        else
            fs::create_directories(path / "inside");
        engine::EngineLog::Clear();
        {
            TestGame game(folder.Path());
            ASSERT_NE(App::Player, nullptr);
            ASSERT_TRUE(App::SaveManager->savingOff.has_value());
            EXPECT_TRUE(Logged(engine::LogLevel::Error, "runs without saving"));
            EXPECT_FALSE(App::SaveManager->Save());
            game.Frames(60);
        }  // the quit save is refused too
        // is_symlink looks at the link itself. fs::exists would follow it and could not confirm
        // that the loop is still there.
        if (loop)
            EXPECT_TRUE(fs::is_symlink(path));
        else
            EXPECT_TRUE(fs::exists(path / "inside"));
        EXPECT_EQ(KeptAside(folder.Path()), 0);
    }
}

TEST(SaveFile, AFifoInItsPlaceNeitherBlocksTheStartNorIsReplaced) {
    TempFolder folder;
    const auto path = folder.Path() / "sv2.data";
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a plain open would hang the boot and with it the test.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    {
        TestGame game(folder.Path());
        EXPECT_TRUE(App::SaveManager->savingOff.has_value());
        EXPECT_FALSE(App::SaveManager->Save());
    }
    EXPECT_TRUE(fs::is_fifo(path));
}

TEST(SaveFile, APermissionDeniedSaveIsNeverReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempFolder folder;
    PlayOnce(folder.Path());
    const auto path = folder.Path() / "sv2.data";
    const auto before = fs::file_size(path);
    fs::permissions(path, fs::perms::none);
    {
        TestGame game(folder.Path());
        EXPECT_TRUE(App::SaveManager->savingOff.has_value());
        // The game is still playable, but with a new player that exists in memory only.
        EXPECT_EQ(App::Player->sessionCount, 1);
    }
    // Access has to be back before the restart below can read the file. That restart expects
    // session 2, since the denied run wrote nothing and so was not counted.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::file_size(path), before);
    ExpectPlayerKept(folder.Path());
}

TEST(SaveFile, AFileBeyondTheSizeLimitIsRefusedAndKeptAside) {
    TempFolder folder;
    const auto path = folder.Path() / "sv2.data";
    { std::ofstream(path) << "{"; }
    // Grows the file to one byte past the limit, filled with zeros, without writing them out here.
    fs::resize_file(path, engine::kMaxReadBytes + 1);
    engine::EngineLog::Clear();
    TestGame game(folder.Path());
    EXPECT_EQ(App::Player->sessionCount, 1);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "more than the"));
    EXPECT_EQ(KeptAside(folder.Path()), 1);
    // Saving stays on, unlike in the tests above, because the refused file now has a copy and its
    // place is free for a new save.
    EXPECT_FALSE(App::SaveManager->savingOff.has_value());
    EXPECT_TRUE(App::SaveManager->Save());
    EXPECT_LT(fs::file_size(path), 1u << 20);
}

TEST(SaveFile, ABrokenSaveThatCannotBeKeptAsideIsNotReplaced) {
    TempFolder folder;
    const auto path = folder.Path() / "sv2.data";
    // The text stops in the middle of an object, so it can be opened and read but not parsed.
    std::ofstream(path) << R"({"sessionCount": 4, "inventory": )";
    // Folders in the place of every copy the load could make.
    for (int s = 0; s < 30; ++s)
        fs::create_directories(folder.Path() / ("sv2.data.unreadable-" + std::to_string(1'798'027'200 + s)) /
                               "x");
    {
        TestGame game(folder.Path());
        // With each of the thirty copy names taken by a folder that is not empty, the broken file
        // remains the only record of the player. Saving is switched off rather than written over
        // it.
        EXPECT_TRUE(App::SaveManager->savingOff.has_value());
        EXPECT_FALSE(App::SaveManager->Save());
    }
    EXPECT_EQ(*engine::ReadFile(path), R"({"sessionCount": 4, "inventory": )");
}

TEST(SaveFile, StaleTempFilesOfSavesAndPreferencesGoAtStart) {
    TempFolder folder;
    testing::PresetDevicePrefs(folder.Path());
    for (const char* name : {"sv2.data.tmp-2147483646", "prefs.json.tmp-2147483646"})
        std::ofstream(folder.Path() / name) << "{";
    // The cleaning is part of the boot, so the checks follow without a frame being run.
    TestGame game(folder.Path());
    EXPECT_FALSE(fs::exists(folder.Path() / "sv2.data.tmp-2147483646"));
    EXPECT_FALSE(fs::exists(folder.Path() / "prefs.json.tmp-2147483646"));
}

}  // namespace
}  // namespace archipel
