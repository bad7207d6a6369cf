#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "apps/archipel/simulate/Policy.h"
#include "apps/archipel/simulate/SimGame.h"
#include "apps/archipel/simulate/Svg.h"
#include "engine/DataFolder.h"
#include "tests/support/TestHost.h"

namespace archipel::simulate_test {

using Json = nlohmann::json;

// Runs `archipel simulate` with the arguments; its exit status.
int Simulate(const std::string& args) {
    const std::string command =
        std::string(ARCHIPEL_BINARY) + " simulate --no-progress " + args + " >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

// The shipped content plays as intended for an attentive player: the tutorial, the first quest line
// and the arena within a game day, on five seeds at once, and nothing stalls on the way. Two frames
// a second and a stop at the last milestone keep it cheap.
TEST(SimulateShippedContent, TheSensiblePlayerFinishesTheTutorialTheFirstQuestLineAndReachesTheArena) {
    testing::TempFolder folder;
    const int status = Simulate(
        "--seeds 1..5 --jobs 5 --hours 24 --fps 2 --stop-when \"tutorial done\" "
        "--stop-when \"questline_settling_in done\" --stop-when \"arena reached\" --out " +
        folder.Path().string());
    const Json summary = ReadJson(folder.Path() / "summary.json");
    ASSERT_TRUE(summary.is_object()) << "exit status " << status;
    EXPECT_EQ(summary["failedRuns"], 0);
    for (const char* milestone : {"tutorial done", "questline_settling_in done", "arena reached"}) {
        ASSERT_TRUE(summary["milestones"].contains(milestone)) << milestone << " never reached";
        EXPECT_EQ(summary["milestones"][milestone]["runs"], 5) << milestone << " missed by a seed";
        EXPECT_LE(summary["milestones"][milestone]["max"].get<double>(), 24 * 3600.0) << milestone;
    }
    EXPECT_TRUE(summary["stalls"].empty()) << summary["stalls"].dump(2);
    EXPECT_EQ(status, summary["stalls"].empty() ? 0 : 3) << "a stall sets the exit status";
    for (int seed = 1; seed <= 5; ++seed) {
        const auto run = folder.Path() / ("seed-" + std::to_string(seed));
        for (const char* file : {"timeline.csv", "events.csv", "summary.json", "report.svg"})
            EXPECT_TRUE(std::filesystem::exists(run / file)) << run / file;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "report.svg"));
}

// The idle player leaves for hours (once in the background, once closed) and comes back to an
// island that earned while it was away; every minute of the run, away or not, has its row.
TEST(SimulateIdle, TimeAwayIsPlayedThroughTheOfflineRulesAndFillsTheTimeline) {
    testing::TempFolder folder;
    ASSERT_EQ(Simulate("--policy idle --hours 9 --fps 2 --stall-invest 10000 --stall-quest 10000 "
                       "--stall-tutorial 10000 --out " +
                       folder.Path().string()),
              0);
    const Json summary = ReadJson(folder.Path() / "summary.json");
    ASSERT_TRUE(summary.is_object());
    EXPECT_GE(summary["awaySeconds"].get<double>(), 8 * 3600.0) << "two absences of four hours";
    EXPECT_TRUE(summary["milestones"].contains("tutorial done")) << summary["milestones"].dump();
    std::ifstream timeline(folder.Path() / "timeline.csv");
    std::string line;
    int rows = -1, away = 0;
    // Coins earned, before the first absence and on the first minute back.
    double coinsBefore = 0, coinsAfter = 0;
    bool wasAway = false;
    while (std::getline(timeline, line)) {
        ++rows;
        if (rows == 0) continue;
        std::stringstream fields(line);
        std::string minute, hours, isAway, coins, gems, earned;
        for (auto* field : {&minute, &hours, &isAway, &coins, &gems, &earned})
            std::getline(fields, *field, ',');
        if (isAway == "1") {
            ++away;
            if (!wasAway && coinsBefore == 0) coinsBefore = std::stod(earned);
        } else if (wasAway && coinsAfter == 0) {
            coinsAfter = std::stod(earned);
        }
        wasAway = isAway == "1";
    }
    EXPECT_EQ(rows, 9 * 60 + 1) << "one row per game minute";
    EXPECT_GE(away, 8 * 60 - 2);
    EXPECT_GT(coinsAfter, coinsBefore) << "the offline income was collected on coming back";
}

// The bot's waits add up to the same game time at every frame rate: a wait shorter than a frame
// still counts, what a frame runs past one moment is not added to the next, and the frames a
// command plays itself (a window opening) move the schedule too. The game is never more than a
// frame ahead of the schedule.
TEST(SimulateSchedule, WaitsAddUpToTheSameGameTimeAtEveryFrameRate) {
    for (const double fps : {60.0, 10.0, 2.0}) {
        testing::TempFolder folder;
        HostOptions host;
        host.dataFolder = folder.Path();
        host.contentFolder = engine::DefaultContentFolder();
        host.seed = 1;
        host.startUnix = 1'799'053'200.0;
        host.utcOffset = 0;
        sim::SimGame game(host, fps);
        ASSERT_FALSE(game.Boot().has_value());
        game.AnswerFirstStart();
        const double start = game.Now();
        auto onSchedule = [&](double expected) {
            EXPECT_NEAR(game.Now() - start, expected, 1e-6) << "at " << fps << " frames a second";
            EXPECT_GE(game.Elapsed() + 1e-6, game.Now());
            EXPECT_LT(game.Elapsed(), game.Now() + 1.0 / fps + 1e-6);
        };
        for (int i = 0; i < 10; ++i) game.Advance(0.2);
        onSchedule(2.0);
        for (int i = 0; i < 7; ++i) game.Advance(0.35);
        onSchedule(4.45);
        ASSERT_TRUE(game.Try("run 0.25"));  // frames of 1/60 s, as a window's opening plays them
        game.Advance(1.0);
        onSchedule(5.7);
    }
}

// A player kept waiting longer than the set time is a stall: reported with its game time and the
// state it was in, and the run ends with exit status 3.
TEST(SimulateStalls, AWaitLongerThanTheSetTimeIsReportedWithTheState) {
    testing::TempFolder folder;
    EXPECT_EQ(Simulate("--hours 0.5 --fps 2 --stall-tutorial 0.5 --out " + folder.Path().string()), 3);
    const Json summary = ReadJson(folder.Path() / "summary.json");
    ASSERT_TRUE(summary.is_object());
    ASSERT_FALSE(summary["stalls"].empty());
    const Json& stall = summary["stalls"][0];
    EXPECT_EQ(stall["kind"], "tutorial-step");
    EXPECT_GT(stall["at"].get<double>(), 60.0);
    EXPECT_GE(stall["lasted"].get<double>(), 30.0);
    EXPECT_NE(stall["state"].get<std::string>().find("tutorial step"), std::string::npos) << stall.dump();
}

// Bad options are refused with an error, not a crash or a half-written run.
TEST(SimulateOptions, BadOptionsAreRefused) {
    testing::TempFolder folder;
    const std::string out = " --out " + folder.Path().string() + " 2>/dev/null";
    EXPECT_EQ(Simulate("--policy dancing --hours 1" + out), 2);
    EXPECT_EQ(Simulate("--seeds 5..1 --hours 1" + out), 2);
    EXPECT_EQ(Simulate("--seeds many --hours 1" + out), 2);
    EXPECT_EQ(Simulate("--data-dir /nonexistent/save --hours 1" + out), 2);
    EXPECT_NE(Simulate("--fps 0 --hours 1" + out), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "summary.json"));
}

TEST(SimulateReport, TextsAreEscapedAndEveryPolicyIsListed) {
    EXPECT_EQ(sim::SvgWriter::Escape("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
    const std::string svg = sim::DrawReport(
        "t & t", "s", {{"coins", {{"coins", "#000", {{0, 1}, {1, 5}}}}, {}}}, {{0.5, "level <2>"}}, 1.0);
    EXPECT_NE(svg.find("level &lt;2&gt;"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
    for (const auto& info : sim::Policies()) EXPECT_TRUE(sim::MakePolicy(info.name)) << info.name;
    EXPECT_FALSE(sim::MakePolicy("nobody"));
}

}  // namespace archipel::simulate_test
