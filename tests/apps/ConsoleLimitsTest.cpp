/*
 * Pushes the console to its limits: very long lines, the largest amounts, clock values around the
 * int32 range and a save file that cannot be written. Each test starts from a freshly booted game
 * in a temporary folder, and Start is kept apart from SetUp so that a test can boot a second game
 * on the same folder. The expected outcome is mostly a short refusal or a capped value, after
 * which the game still answers commands.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>

#include "apps/archipel/console/Console.h"
#include "core/app/Events.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace console_limits_test {

class ConsoleLimitsTest : public ::testing::Test {
protected:
    void Start() {
        HostOptions options;
        options.dataFolder = folder.Path();
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = 7;
        options.startUnix = testing::kTestUnix;
        testing::PresetDevicePrefs(folder.Path());
        console = std::make_unique<Console>(options);
        // The boot error is a text, printed here when there is one.
        auto error = console->Boot();
        ASSERT_FALSE(error.has_value()) << *error;
    }
    void SetUp() override { Start(); }

    nlohmann::ordered_json Run(const std::string& line) {
        auto answer = console->Execute(line);
        // Cut to 80 characters, because tests pass lines of up to 100000.
        EXPECT_TRUE(answer.has_value()) << line.substr(0, 80);
        return answer ? *answer : nlohmann::ordered_json();
    }

    testing::TempFolder folder;
    std::unique_ptr<Console> console;
};

TEST_F(ConsoleLimitsTest, HugeLinesAreRefusedWithAShortError) {
    const std::string cases[] = {
        std::string(100000, '['),                   // past the line limit
        "grant coins " + std::string(60000, '['),   // within it: a bad number
        std::string(60000, 'x'),                    // an unknown command
        "grant " + std::string(60000, 'y') + " 5",  // an unknown item
    };
    for (const auto& line : cases) {
        auto answer = Run(line);
        EXPECT_EQ(answer["ok"], false);
        // Keeps the refusal from repeating the input: the 60000 characters of a bad word must not
        // come back in the error.
        EXPECT_LT(answer["error"].get<std::string>().size(), 200u)
            << answer["error"].get<std::string>().substr(0, 200);
    }
    EXPECT_EQ(Run("clock")["ok"], true) << "the game goes on";
}

TEST_F(ConsoleLimitsTest, ReadingLinesKeepsAtMostTheLimitInMemory) {
    // Four lines: one of 10 MiB, a normal one, one of exactly the limit, and a last one without a
    // newline.
    std::stringstream in;
    in << std::string(10 << 20, 'z') << "\nclock\n" << std::string(Console::kMaxLineBytes, 'q') << "\nclock";
    std::string line;
    ASSERT_TRUE(Console::ReadLine(in, line));
    // An overlong line comes back with one byte more than the limit, enough to tell that it was
    // too long. Its rest is dropped, which is why the next read gives "clock" and not more of the
    // same line.
    EXPECT_EQ(line.size(), Console::kMaxLineBytes + 1);
    ASSERT_TRUE(Console::ReadLine(in, line));
    EXPECT_EQ(line, "clock");
    ASSERT_TRUE(Console::ReadLine(in, line));
    // A line of exactly the limit is still whole and valid.
    EXPECT_EQ(line.size(), Console::kMaxLineBytes);
    ASSERT_TRUE(Console::ReadLine(in, line));
    EXPECT_EQ(line, "clock") << "the last line needs no newline";
    EXPECT_FALSE(Console::ReadLine(in, line));

    std::stringstream script;
    script << std::string(1 << 20, 'z') << "\nclock\n";
    std::stringstream out;
    // The return value counts the lines that failed. The overlong one is answered with an error,
    // and the script goes on to the next.
    EXPECT_EQ(console->RunLines(script, out), 1);
    std::string first, second;
    std::getline(out, first);
    std::getline(out, second);
    EXPECT_LT(first.size(), 300u);
    EXPECT_NE(second.find("\"ok\":true"), std::string::npos) << second;
}

TEST_F(ConsoleLimitsTest, GrantingTheLargestAmountTwiceThenRestartingKeepsThePlayer) {
    EXPECT_EQ(Run("grant coins 1e308")["ok"], true);
    // The sum of 2e308 is beyond the largest double, about 1.8e308, and would become infinity,
    // which JSON cannot hold. The amount stops at the maximum instead.
    EXPECT_EQ(Run("grant coins 1e308")["amount"], std::numeric_limits<double>::max());
    EXPECT_EQ(Run("save")["ok"], true);
    auto restarted = Run("restart");
    EXPECT_EQ(restarted["sessionCount"], 2) << restarted.dump();
    EXPECT_EQ(Run("state /inventory/items/100001/amount")["state"], std::numeric_limits<double>::max());
}

TEST_F(ConsoleLimitsTest, OnEverySecondKeepsItsPaceAfterTheInt32Limit) {
    // The last second an int32 can hold, the one after it, and 2 to the power of 40.
    for (const char* when : {"clock set 2147483647", "clock set 2147483648", "clock set 1099511627776"}) {
        EXPECT_EQ(Run(when)["ok"], true) << when;
        // Drops the events of earlier steps, so that the count covers these ten seconds alone.
        EventJournal::Clear();
        Run("run 10");
        int seconds = 0;
        const auto events = Run("events 1000")["events"];
        for (const auto& e : events)
            if (e["name"] == "OnEverySecond") ++seconds;
        EXPECT_GE(seconds, 10) << when;
        // One extra tick is tolerated; a clock that stalls or fires every frame falls outside the
        // range.
        EXPECT_LE(seconds, 11) << when;
    }
}

TEST_F(ConsoleLimitsTest, BootTellsWhetherTheRunSaves) {
    EXPECT_EQ(Run("boot")["saving"], true);
    // The running game is closed before its save file is exchanged for a folder of the same name.
    console.reset();
    std::filesystem::remove(folder.Path() / "sv2.data");
    std::filesystem::create_directories(folder.Path() / "sv2.data");
    // Start insists that booting succeeds, so a save that cannot be used is reported by the boot
    // command and does not stop the game.
    Start();
    auto boot = Run("boot");
    EXPECT_EQ(boot["saving"], false);
    EXPECT_NE(boot["save_problem"].get<std::string>().find("not a regular file"), std::string::npos)
        << boot.dump();
    EXPECT_EQ(Run("save")["ok"], false);
}

}  // namespace
}  // namespace archipel
