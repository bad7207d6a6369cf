/*
 * Covers the life of the save file sv2.data, from the first start through saving and restarting to
 * damaged files and a process killed in the middle. Most tests start a TestGame, whose startup
 * loads the player or makes a new one, then work through App::Player and App::SaveManager and read
 * the file back. To test a restart, one game has to end before another is started on the same
 * folder. Shorter tests cover AppPrefs, the daily reset and the population event. The last test
 * runs the real program in a child process.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/items/Inventory.h"
#include "core/save/AppPrefs.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "core/timers/Epoch.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "tests/support/TestHost.h"
#include "tests/support/ContentIds.h"

namespace archipel {
namespace save_manager_test {

using testing::TempFolder;
using testing::TestGame;

using namespace content_ids;

nlohmann::json ReadSave(const std::filesystem::path& folder) {
    auto text = engine::ReadFile(folder / "sv2.data");
    EXPECT_TRUE(text.has_value());
    // A missing file is parsed as "null", so it shows up as a failed check and not as a crash on
    // an empty optional.
    return nlohmann::json::parse(text.value_or("null"));
}

// Looks at the last 200 log lines only. Tests that expect a quiet or a failing start clear the log
// first, so older errors do not count.
bool LoggedError() {
    for (auto& line : engine::EngineLog::Last(200))
        if (line.level == engine::LogLevel::Error) return true;
    return false;
}

TEST(SaveManager, FirstStartMakesANewPlayerWithTheStartingItems) {
    TempFolder folder;
    TestGame game(folder.Path());
    ASSERT_NE(App::Player, nullptr);
    auto& player = *App::Player;
    EXPECT_EQ(player.sessionCount, 1);
    EXPECT_EQ(player.population, 1);
    // The creation time is kept as a 32-bit number of seconds, so the test clock is narrowed the
    // same way.
    EXPECT_EQ(player.profileCreatedTime, static_cast<int32_t>(testing::kTestUnix));
    ASSERT_TRUE(player.displayName.has_value());
    EXPECT_FALSE(player.displayName->empty());
    EXPECT_EQ(player.saveVersion, Player::AppVersion());
    EXPECT_DOUBLE_EQ(player.inventory.GetAmount(kCoins), 50);
    EXPECT_DOUBLE_EQ(player.inventory.GetAmount(kGems), 10);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "sv2.data")) << "the file appears at the first save";
    ASSERT_TRUE(App::SaveManager->Save());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "sv2.data"));
}

TEST(SaveManager, TheFileHoldsTheWholeKeyTreeInOrder) {
    TestGame game;
    ASSERT_TRUE(App::SaveManager->Save());
    // The ordered type keeps the keys as they stand in the file. The plain one would sort them and
    // hide a change of order.
    nlohmann::ordered_json save =
        nlohmann::ordered_json::parse(*engine::ReadFile(game.DataFolder() / "sv2.data"));
    std::vector<std::string> keys;
    for (auto& [key, value] : save.items()) keys.push_back(key);
    const std::vector<std::string> expected = {"name",
                                               "inventory",
                                               "levels",
                                               "researches",
                                               "expeditions",
                                               "quests",
                                               "offers",
                                               "lands",
                                               "generators",
                                               "offlineIncome",
                                               "shop",
                                               "tutorial",
                                               "avatars",
                                               "ships",
                                               "achievements",
                                               "playerExperience",
                                               "chests",
                                               "units",
                                               "globalResetTime",
                                               "saveVersion",
                                               "adsWatched",
                                               "offersPurchased",
                                               "sessionCount",
                                               "debugID",
                                               "displayName",
                                               "rateUsShowed",
                                               "profileCreatedTime",
                                               "retentionLoggedCount",
                                               "population",
                                               "battleScenarioIndex",
                                               "battleSquadFightCount",
                                               "firstBarrackBuilt",
                                               "Population"};
    EXPECT_EQ(keys, expected);
    // A name that is not set is still written, as null, so the key tree is complete.
    EXPECT_TRUE(save["name"].is_null());
    // Item ids become text keys, since JSON object keys are strings.
    EXPECT_EQ(save["inventory"]["items"][std::to_string(kCoins)]["amount"], 50.0);
    EXPECT_EQ(save["Population"], 1);
    // indented text
    EXPECT_NE(engine::ReadFile(game.DataFolder() / "sv2.data")->find("\n  \"inventory\": {"),
              std::string::npos);
}

TEST(SaveManager, RestartCountsTheSessionAndKeepsTheProfile) {
    TempFolder folder;
    std::string firstName;
    {
        TestGame game(folder.Path());
        firstName = *App::Player->displayName;
        App::Player->inventory.AddItem(kCoins, 25);
        game.Engine().Quit();  // the quit save
    }
    // Pretend the file came from an older build.
    auto save = ReadSave(folder.Path());
    save["saveVersion"] = "0.0.1";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next game reads it.
    std::ofstream(folder.Path() / "sv2.data") << save.dump(2);

    // Starts an hour later, so a creation time set anew on restart would be noticed.
    TestGame game(folder.Path(), testing::kTestUnix + 3600);
    auto& player = *App::Player;
    EXPECT_EQ(player.sessionCount, 2);
    EXPECT_EQ(player.saveVersion, Player::AppVersion());
    EXPECT_EQ(player.profileCreatedTime, static_cast<int32_t>(testing::kTestUnix));
    EXPECT_EQ(player.displayName, firstName);
    // The 50 starting coins plus the 25 added make 75. Granting the starting items again would
    // give 125.
    EXPECT_DOUBLE_EQ(player.inventory.GetAmount(kCoins), 75) << "starting items only for a new player";
}

TEST(SaveManager, FilesWithoutAPlayerStartANewOneQuietly) {
    // A JSON null, an empty file and bare whitespace all count as no player and must not be logged
    // as damage.
    for (const char* text : {"null", "", "  \n", " null "}) {
        TempFolder folder;
        std::ofstream(folder.Path() / "sv2.data") << text;
        engine::EngineLog::Clear();
        TestGame game(folder.Path());
        ASSERT_NE(App::Player, nullptr);
        EXPECT_EQ(App::Player->sessionCount, 1);
        EXPECT_DOUBLE_EQ(App::Player->inventory.GetAmount(kCoins), 50);
        EXPECT_FALSE(LoggedError()) << "'" << text << "'";
    }
}

TEST(SaveManager, BrokenFilesAreLoggedKeptAsideAndReplacedByANewPlayer) {
    // The cases are a text cut off halfway, a wrong value type, an item id that is not a number,
    // an array where an object belongs, and bytes that are not JSON at all.
    const char* broken[] = {
        R"({"sessionCount": 4, "inventory": )",
        R"({"sessionCount": "many"})",
        R"({"inventory": {"items": {"abc": {"amount": 5}}}})",
        R"([1, 2, 3])",
        "\xff\xfe garbage",
    };
    for (const char* text : broken) {
        TempFolder folder;
        std::ofstream(folder.Path() / "sv2.data") << text;
        engine::EngineLog::Clear();
        TestGame game(folder.Path());
        ASSERT_NE(App::Player, nullptr);
        EXPECT_EQ(App::Player->sessionCount, 1) << text;
        EXPECT_TRUE(LoggedError()) << text;
        int kept = 0;
        for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().filename().string().rfind("sv2.data.unreadable-", 0) == 0) {
                ++kept;
                // The copy must hold the original text unchanged, so nothing of the player's data
                // is lost.
                EXPECT_EQ(*engine::ReadFile(entry.path()), text);
            }
        EXPECT_EQ(kept, 1) << text;
        // A file kept aside must not get in the way of later saves, which write the new player
        // under the usual name.
        ASSERT_TRUE(App::SaveManager->Save());
        EXPECT_EQ(ReadSave(folder.Path())["sessionCount"], 1);
    }
}

TEST(SaveManager, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    TempFolder folder;
    {
        TestGame game(folder.Path());
        App::Player->shop.usedAdGems = 3;
        App::Player->adsWatched = 7;
        ASSERT_TRUE(App::SaveManager->Save());
    }
    auto save = ReadSave(folder.Path());
    // Removing a key stands for a file from before the feature, and the added keys for one from a
    // newer build. The dropped shop record falls back to its defaults, so 3 becomes 0, while the
    // rest of the file is still read and the session count goes on to 2.
    save.erase("shop");
    save["someFutureFeature"] = {{"x", 1}};
    save["inventory"]["alsoUnknown"] = true;
    std::ofstream(folder.Path() / "sv2.data") << save.dump(2);
    engine::EngineLog::Clear();
    TestGame game(folder.Path());
    EXPECT_FALSE(LoggedError());
    EXPECT_EQ(App::Player->shop.usedAdGems, 0) << "a fresh shop record";
    EXPECT_EQ(App::Player->adsWatched, 7);
    EXPECT_EQ(App::Player->sessionCount, 2);
}

TEST(SaveManager, StarterSaveTextIsUsedOnlyWithoutAFile) {
    TempFolder folder;
    TestGame game(folder.Path());
    App::SaveManager->customSave = R"({"adsWatched": 12, "displayName": "Tester"})";
    // The game has started but not saved, so there is still no file and Load takes the custom
    // text. App::Player is read afresh afterwards, because loading may replace the player.
    App::SaveManager->Load();
    EXPECT_EQ(App::Player->adsWatched, 12);
    EXPECT_EQ(App::Player->displayName, "Tester");
}

TEST(SaveManager, SavingWhileClearingDataLeavesNoFile) {
    TestGame game;
    // The flag blocks both the direct save and the one made on quitting, which would otherwise
    // bring the file back after the data was cleared.
    SaveManager::isClearingData = true;
    EXPECT_FALSE(App::SaveManager->Save());
    game.Engine().Quit();
    EXPECT_FALSE(std::filesystem::exists(game.DataFolder() / "sv2.data"));
}

TEST(SaveManager, DeleteAllRemovesTheFileAndThePreferences) {
    TestGame game;
    // Sets a preference as well, so the test shows that both the save file and the preferences are
    // emptied.
    AppPrefs::Set<int32_t>("gdpr", 1);
    ASSERT_TRUE(App::SaveManager->Save());
    SaveManager::DeleteAll();
    EXPECT_FALSE(std::filesystem::exists(game.DataFolder() / "sv2.data"));
    EXPECT_FALSE(AppPrefs::Has("gdpr"));
}

TEST(SaveManager, AFailedSaveKeepsTheOldFileAndIsLogged) {
    TestGame game;
    ASSERT_TRUE(App::SaveManager->Save());
    const auto before = *engine::ReadFile(game.DataFolder() / "sv2.data");
    App::Player->adsWatched = 99;
    // A folder in the place of the temporary file makes the write fail, even for root.
    const auto blocker = game.DataFolder() / ("sv2.data.tmp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(blocker);
    engine::EngineLog::Clear();
    EXPECT_FALSE(App::SaveManager->Save());
    EXPECT_TRUE(LoggedError());
    // The new state goes to the temporary file first, so a failure there leaves the last good save
    // untouched.
    EXPECT_EQ(*engine::ReadFile(game.DataFolder() / "sv2.data"), before);
    std::filesystem::remove(blocker);
    EXPECT_TRUE(App::SaveManager->Save()) << "the next trigger saves again";
    // The unsaved change was kept in memory, so the retry writes the 99.
    EXPECT_EQ(ReadSave(game.DataFolder())["adsWatched"], 99);
}

TEST(AppPrefs, BooleansAreCapitalYOrN) {
    // AppPrefs works on the preferences of the running engine, so one must exist before the first
    // call.
    engine::Engine engine(testing::EngineOptionsForTest());
    AppPrefs::Set("flag", true);
    EXPECT_EQ(engine.Preferences().GetString("flag"), "Y");
    EXPECT_TRUE(AppPrefs::Get<bool>("flag", false));
    engine.Preferences().SetString("flag", "y");
    // The default given is true, yet the result is false: a stored text other than "Y" means no.
    // The default is used only when the key is absent, as the next line shows.
    EXPECT_FALSE(AppPrefs::Get<bool>("flag", true));
    EXPECT_TRUE(AppPrefs::Get<bool>("absent", true));
    AppPrefs::Set<std::vector<int>>("list", {1, 2});
    EXPECT_EQ(AppPrefs::Get<std::vector<int>>("list", {}), (std::vector<int>{1, 2}));
    AppPrefs::Set<int32_t>("n", 5);
    EXPECT_EQ(AppPrefs::Get<int32_t>("n", 0), 5);
}

TEST(Player, ANewGameDayIsTakenOnceByTheFirstReader) {
    TestGame game;
    int resets = 0;
    Events::OnGlobalReset.Subscribe([&] { ++resets; });
    // The expeditions read the day at load already (their daily reset runs then).
    const int32_t first = App::Player->GlobalResetTimestamp();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(App::Player->GlobalResetTimestamp(), first);
    EXPECT_EQ(resets, 0);
    // 86400 seconds are one day, so the next read finds a new one. That read moves the timestamp
    // on by the same amount and raises the reset, and the read after it finds the day already
    // taken.
    game.Engine().Clock().Advance(86400);
    const int32_t next = App::Player->GlobalResetTimestamp();
    EXPECT_EQ(next, first + 86400);
    EXPECT_EQ(resets, 1);
    App::Player->GlobalResetTimestamp();
    EXPECT_EQ(resets, 1);
}

TEST(Player, SettingPopulationTellsItsListeners) {
    TestGame game;
    std::vector<int32_t> seen;
    // The listener receives the new population as its argument, and a single call to the setter
    // gives a single entry.
    App::Player->OnPopulationChanged.Subscribe([&](int32_t p) { seen.push_back(p); });
    App::Player->SetPopulation(4);
    EXPECT_EQ(App::Player->population, 4);
    EXPECT_EQ(seen, std::vector<int32_t>{4});
}

// A process killed at any moment of a save leaves a save that loads.
TEST(SaveManager, KillingTheProcessDuringSavesNeverLeavesABrokenFile) {
    TempFolder folder;
    const auto script = folder.Path() / "saves.txt";
    {
        std::ofstream out(script);
        out << "consent accept\ngrant wood 5\n";
        // So many grants and saves keep the child writing long after the random delay, so the kill
        // is likely to fall within a save.
        for (int i = 0; i < 20000; ++i) out << "grant coins 1\nsave\n";
    }
    // A fixed seed gives the same series of delays on every run.
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child replaces itself with the game. It gets past execl only if that fails, and then
        // leaves with _exit so that it does not run the cleanup and the remaining tests of the
        // parent.
        if (pid == 0) {
            const std::string dir = folder.Path().string();
            ::execl(ARCHIPEL_BINARY, ARCHIPEL_BINARY, "console", "--data-dir", dir.c_str(), "--script",
                    script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Kill only once the game saves: a slow machine (a sanitizer build under load) may take
        // longer than the random delay to boot.
        const auto path = folder.Path() / "sv2.data";
        // Waits at most 600 times 0.1 seconds, one minute. From the second saving round on the
        // file is already there, so the wait ends at once and the kill may also fall during boot.
        for (int waited = 0; !std::filesystem::exists(path) && waited < 600; ++waited) ::usleep(100'000);
        ::usleep(std::uniform_int_distribution<int>(20'000, 250'000)(rng));
        ::kill(pid, SIGKILL);
        // Waiting for the child clears it from the process table and makes sure that nothing still
        // writes to the file when it is read.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed before its first save left nothing to check. The check after the loop
        // makes sure that at least one round did save.
        if (!std::filesystem::exists(path)) continue;
        const auto text = engine::ReadFile(path);
        ASSERT_TRUE(text.has_value());
        // Parsed into a fresh player each round, so values from an earlier round cannot hide a
        // gap. The parse must neither throw nor report that the file holds no player.
        Player player;
        EXPECT_NO_THROW(EXPECT_TRUE(SaveManager::Parse(*text, player))) << "round " << round;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "sv2.data"));
}

}  // namespace
}  // namespace archipel
