/*
 * Checks the console's commands in two ways: in process, where a fixture boots a Console on a
 * temporary folder and hands it command lines, and through the built executable, which the shell
 * runs on a script file. An answer is a JSON object whose "ok" field tells success and whose
 * "error" field gives the reason for a refusal. Commands within a test build on one another, since
 * the clock, the inventory and the quit state carry over from line to line. A last test boots
 * without preset device preferences and walks through the consent and language stages by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "apps/archipel/console/Console.h"
#include "core/app/Events.h"
#include "core/timers/Epoch.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace console_test {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions options;
        options.dataFolder = folder.Path();
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = 7;
        options.startUnix = testing::kTestUnix;
        options.utcOffset = 3600;
        // Has to come before Boot: on a folder without these preferences the boot stops at the
        // consent stage, as ConsoleFreshStart shows, and commands such as grant are refused there.
        testing::PresetDevicePrefs(folder.Path());
        console = std::make_unique<Console>(options);
        // Boot returns an optional that holds the error text, so an empty one means success. The
        // fatal assertion keeps the test body from running on a console that did not start.
        auto error = console->Boot();
        ASSERT_FALSE(error.has_value()) << *error;
    }

    // Checks only that the line was answered, not that it succeeded, so tests can pass refused
    // commands through it and look at "ok" themselves. Blank lines and comments give no answer and
    // must go straight to Execute.
    nlohmann::ordered_json Run(const std::string& line) {
        auto answer = console->Execute(line);
        EXPECT_TRUE(answer.has_value()) << line;
        return answer ? *answer : nlohmann::ordered_json();
    }

    // Declared before the console because members are destroyed in reverse order: the folder
    // object outlives the console that works in it.
    testing::TempFolder folder;
    std::unique_ptr<Console> console;
};

TEST_F(ConsoleTest, ClockShowsSetsAndAdvances) {
    auto clock = Run("clock");
    EXPECT_GE(clock["unix"].get<int64_t>(), 1798027200) << "the boot's frames moved the clock along";
    EXPECT_LT(clock["unix"].get<int64_t>(), 1798027200 + 30);
    EXPECT_EQ(clock["utc_offset"], 3600);
    EXPECT_EQ(Run("clock set 1800000000").dump(), R"({"ok":true,"unix":1800000000,"utc_offset":3600})");
    EXPECT_EQ(Run("clock set 1800000000 -18000")["utc_offset"], -18000);
    EXPECT_EQ(Run("clock advance 90")["unix"], 1800000090);
    // The clock reports whole seconds: half a second after 1800000090 still reads 1800000090.
    EXPECT_EQ(Run("clock advance 0.5")["unix"], 1800000090);
}

TEST_F(ConsoleTest, RunMovesFramesAndTheClock) {
    Run("clock set 1800000000");
    // Without a second argument a second is 60 frames, so 2 seconds give 120. The next call asks
    // for 30 frames per second, and together they move the clock by 2 + 1 = 3 seconds.
    EXPECT_EQ(Run("run 2").dump(), R"({"ok":true,"frames":120})");
    EXPECT_EQ(Run("run 1 30")["frames"], 30);
    EXPECT_EQ(Run("clock")["unix"], 1800000003);
}

TEST_F(ConsoleTest, RunTenRaisesOnEverySecondAboutOncePerSecond) {
    // The journal is reached through a static call and already holds what the boot recorded;
    // without the clearing, the boot's OnEverySecond events could be counted too.
    EventJournal::Clear();
    Run("run 10");
    auto events = Run("events 1000")["events"];
    int seconds = 0;
    for (const auto& e : events)
        if (e["name"] == "OnEverySecond") ++seconds;
    // Ten seconds may touch one more second boundary, depending on where within a second the run
    // begins, hence 10 or 11.
    EXPECT_GE(seconds, 10);
    EXPECT_LE(seconds, 11);
    EXPECT_EQ(Run("events 2")["events"].size(), 2u);
}

TEST_F(ConsoleTest, PauseResumeAndQuit) {
    EXPECT_EQ(Run("pause")["paused"], true);
    // Read straight after the pause, because only the last five events are asked for and later
    // commands could push the pause event out.
    auto events = Run("events 5")["events"];
    bool sawPause = false;
    for (const auto& e : events) sawPause |= (e["name"] == "OnAppPaused" && e["arg"] == true);
    EXPECT_TRUE(sawPause);
    EXPECT_EQ(Run("resume")["paused"], false);
    EXPECT_EQ(Run("quit")["quit"], true);
    EXPECT_TRUE(console->QuitRequested());
    // After a quit the console still answers, but with a refusal instead of running frames.
    EXPECT_EQ(Run("run 1")["ok"], false);
}

TEST_F(ConsoleTest, LogShowsLevels) {
    Run("run 0.1");
    auto lines = Run("log 5")["lines"];
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].contains("level"));
    EXPECT_TRUE(lines[0].contains("text"));
}

TEST_F(ConsoleTest, BadCommandsAnswerWithAnErrorAndTheGameGoesOn) {
    // Covers unknown names, missing, surplus and malformed arguments, an unclosed quote, and
    // numbers that parse but are out of range or not finite, such as 1e300 and nan.
    const char* bad[] = {
        "fly",
        "run",
        "run ten",
        "run -1",
        "run 10 0",
        "run 1e12",
        "clock set",
        "clock set x",
        "clock set -5",
        "clock set 1 99999",
        "clock advance",
        "clock rewind",
        "events -3",
        "events x",
        "log 1 2",
        "help nosuch",
        "pause now",
        "run \"1",
        "clock advance 1e300",
        "run nan",
    };
    for (const char* line : bad) {
        auto answer = Run(line);
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_TRUE(answer["error"].is_string()) << line;
        // Exactly "ok" and "error": a refused command must not add partial results to its answer.
        EXPECT_EQ(answer.size(), 2u) << line;
    }
    EXPECT_EQ(Run("run 1")["frames"], 60);
}

TEST_F(ConsoleTest, CommentsAndBlankLinesAreNotCommands) {
    EXPECT_FALSE(console->Execute("").has_value());
    EXPECT_FALSE(console->Execute("   ").has_value());
    EXPECT_FALSE(console->Execute("# a comment").has_value());
}

TEST_F(ConsoleTest, HelpListsEveryCommandWithItsUsage) {
    auto help = Run("help");
    std::set<std::string> names;
    for (const auto& c : help["commands"]) names.insert(c["command"].get<std::string>());
    // Checks that these names are present, not that the list is complete, so adding a command does
    // not break the test.
    for (const char* name : {"help", "clock", "run", "pause", "resume", "quit", "events", "log"})
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_EQ(Run("help run")["usage"], "run SECONDS [FPS]");
}

TEST_F(ConsoleTest, RunLinesWritesOneLinePerCommandAndCountsFailures) {
    // Seven lines, of which the note and the blank one get no answer. The other five are clock,
    // run, bogus, quit and the second run, and two of them fail.
    std::istringstream in("clock\n# note\nrun 1\nbogus\n\nquit\nrun 1\n");
    std::ostringstream out;
    EXPECT_EQ(console->RunLines(in, out), 2) << "bogus, and the run after quit";
    std::istringstream lines(out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    EXPECT_EQ(count, 5) << "the command after quit answers that it did not run";
}

TEST_F(ConsoleTest, GrantAndTakePrintTheInventoryResults) {
    auto granted = Run("grant soft 10");
    // Comparing the dumped text also fixes the order of the keys, which ordered_json keeps as
    // inserted. The new player's 50 coins plus 10 give 60.
    EXPECT_EQ(granted.dump(), R"({"ok":true,"result":true,"item":100001,"name":"coins","amount":60.0})");
    // Adding 2.5 to 60 ends at 62; rounding halves upwards would give 63.
    EXPECT_EQ(Run("grant 100001 2.5")["amount"], 62.0) << "amounts round half to even";
    EXPECT_EQ(Run("take coins 100").dump(), R"({"ok":false,"error":"cannot take 100 coins: 62 held"})");
    EXPECT_EQ(Run("take coins 62")["amount"], 0.0);
    EXPECT_EQ(Run("grant hard 1")["name"], "gems");
    EXPECT_EQ(Run("grant exp 1")["name"], "exp");
    EXPECT_EQ(Run("grant research 1")["name"], "research");
    const char* bad[] = {"grant",        "grant coins",  "grant nothing 1", "grant coins many",
                         "grant game 1", "take coins -1"};
    for (const char* line : bad) EXPECT_EQ(Run(line)["ok"], false) << line;
    EXPECT_EQ(Run("grant game 1")["error"], "'game' is a GameConfig, not an item");
}

TEST_F(ConsoleTest, StateIsTheSavedRecordOrAPartOfIt) {
    auto whole = Run("state");
    ASSERT_TRUE(whole["state"].is_object());
    EXPECT_EQ(whole["state"]["sessionCount"], 1);
    EXPECT_EQ(Run("state /inventory/items/100001/amount")["state"], 50.0);
    // The argument is a path into the saved record that starts with a slash; a path that leads
    // nowhere and a word without the slash are both refused.
    EXPECT_EQ(Run("state /nothing/here")["ok"], false);
    EXPECT_EQ(Run("state no-slash")["ok"], false);
}

TEST_F(ConsoleTest, SaveThenRestartStartsANewRunFromTheDataFolder) {
    Run("grant coins 5");
    auto saved = Run("save");
    EXPECT_EQ(saved["saved"], true);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "sv2.data"));
    const auto created = Run("state /profileCreatedTime")["state"];
    Run("run 5");
    auto restarted = Run("restart");
    EXPECT_EQ(restarted["sessionCount"], 2);
    // The 50 starting coins plus the 5 granted before the save. Together with the unchanged
    // creation time this shows that the restart loaded the record instead of making a new player.
    EXPECT_EQ(Run("state /inventory/items/100001/amount")["state"], 55.0);
    EXPECT_EQ(Run("state /profileCreatedTime")["state"], created);
    EXPECT_GE(Run("clock")["unix"].get<int64_t>(), 1798027205) << "the clock goes on across a restart";
    EXPECT_EQ(Run("run 1")["frames"], 60);
}

TEST_F(ConsoleTest, ConfigPrintsAConfigurationByNameOrId) {
    auto byName = Run("config coins");
    EXPECT_EQ(byName["config"]["kind"], "ItemConfig");
    EXPECT_EQ(byName["config"]["id"], 100001);
    EXPECT_EQ(Run("config 100001")["config"], byName["config"]);
    EXPECT_EQ(Run("config nothing")["ok"], false);
}

// The executable itself, as testers and scripts use it.
class ConsoleBinary : public ::testing::Test {
protected:
    // Runs the executable on the script and returns its exit status, with standard output in
    // output. Error output is dropped so that the lines can be counted and parsed as answers. The
    // data folder stays the same for the whole test, so a second call is a later start on the same
    // data.
    int RunScript(const std::string& script, std::string& output, const std::string& options = "") {
        const auto scriptFile = folder.Path() / "script.txt";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the executable reads it.
        std::ofstream(scriptFile) << script;
        const auto outFile = folder.Path() / "out.txt";
        const std::string command = std::string(ARCHIPEL_BINARY) + " console --data-dir " +
                                    (folder.Path() / "data").string() + " --seed 3 " + options +
                                    " --script " + scriptFile.string() + " > " + outFile.string() +
                                    " 2>/dev/null";
        const int status = std::system(command.c_str());
        std::ifstream in(outFile);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return WEXITSTATUS(status);
    }
    testing::TempFolder folder;
};

TEST_F(ConsoleBinary, ScriptExitStatusTellsWhetherACommandFailed) {
    std::string output;
    EXPECT_EQ(RunScript("clock\nrun 1\n", output), 0);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2);
    EXPECT_EQ(RunScript("clock\nnope\nrun 1\n", output), 1);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 3) << "the game goes on after a bad command";
    EXPECT_NE(output.find(R"({"ok":false,"error":"unknown command 'nope'; try help"})"), std::string::npos);
}

TEST_F(ConsoleBinary, CommandsAfterQuitAreReportedAndFailTheScript) {
    std::string output;
    EXPECT_EQ(RunScript("clock\nquit\nclock\n", output), 1);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 3);
    EXPECT_NE(output.find(R"({"ok":false,"error":"not run: the game quit before this command"})"),
              std::string::npos);
}

// The clock of a later start is set before the boot: the loaded save sees it.
TEST_F(ConsoleBinary, ClockOptionSetsTheWallClockBeforeTheBootOfAnyStart) {
    // The executable has not run yet, so the folder is made here for the preferences to be written
    // into.
    std::filesystem::create_directories(folder.Path() / "data");
    testing::PresetDevicePrefs(folder.Path() / "data");
    std::string output;
    // Without the tutorial, whose first minutes are not counted as time away.
    ASSERT_EQ(RunScript("state /profileCreatedTime\nsave\n", output, "--clock 1800000000 --no-tutorial"), 0)
        << output;
    EXPECT_NE(output.find(R"("state":1800000000)"), std::string::npos) << output;

    const char* second =
        "state /sessionCount\nstate /profileCreatedTime\nstate "
        "/offlineIncome/lastTimeOnlineTimestamp\nclock\n";
    // This start comes 90000 seconds, or 25 hours, after the first, so a time taken from the old
    // save cannot pass for one taken from the new clock.
    ASSERT_EQ(RunScript(second, output, "--clock 1800090000 --no-tutorial"), 0) << output;
    std::istringstream lines(output);
    std::vector<nlohmann::json> answers;
    for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 4u) << output;
    EXPECT_EQ(answers[0]["state"], 2) << "the save of the first start was loaded";
    EXPECT_EQ(answers[1]["state"], 1800000000);
    const int64_t online = answers[2]["state"].get<int64_t>();
    EXPECT_GE(online, 1800090000) << "the boot counted time online from the given clock";
    EXPECT_LT(online, 1800090000 + 30);
    EXPECT_GE(answers[3]["unix"].get<int64_t>(), online);

    EXPECT_NE(RunScript("clock\n", output, "--clock -5"), 0) << "a clock before 1970 is refused";
    // This is 2 to the power of 31, one more than a signed 32-bit integer holds.
    EXPECT_EQ(RunScript("clock\n", output, "--clock 2147483648"), 0) << "past 2038 is a clock like any";
    EXPECT_NE(RunScript("clock\n", output, "--clock " + std::to_string(Epoch::kMaxUnix + 1)), 0)
        << "beyond the range the game keeps";
}

TEST_F(ConsoleBinary, MissingScriptIsAnErrorNotACrash) {
    // Built by hand because RunScript writes the script file first. Status 2 sets a script that
    // cannot be opened apart from status 1, which means that a command failed.
    const std::string command =
        std::string(ARCHIPEL_BINARY) + " console --script /nonexistent/script >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

}  // namespace
}  // namespace archipel

namespace archipel {
namespace console_test {

TEST(ConsoleFreshStart, BootsToTheHomeIslandOnceThePlayerHasAnswered) {
    testing::TempFolder folder;
    HostOptions options;
    options.dataFolder = folder.Path();
    options.contentFolder = engine::DefaultContentFolder();
    options.startUnix = testing::kTestUnix;
    Console console(options);
    // No preferences were preset, yet the boot reports no error: waiting for the player's consent
    // counts as a successful start.
    ASSERT_FALSE(console.Boot().has_value());
    EXPECT_EQ((*console.Execute("boot"))["stage"], "consent");
    EXPECT_EQ((*console.Execute("grant coins 1"))["ok"], false) << "no player before consent";
    EXPECT_EQ((*console.Execute("consent accept"))["stage"], "language");
    EXPECT_EQ((*console.Execute("lang en"))["chosen"], true);
    auto boot = *console.Execute("boot");
    EXPECT_EQ(boot["done"], true);
    EXPECT_EQ((*console.Execute("level"))["title"], "Home Island");
    EXPECT_TRUE(console.Host().Engine().EventSystem()->enabled) << "input unblocked";
    EXPECT_EQ((*console.Execute("grant coins 1"))["ok"], true);
}

}  // namespace
}  // namespace archipel
