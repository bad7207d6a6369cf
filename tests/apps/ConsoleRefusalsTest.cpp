/*
 * Checks how the console answers commands that cannot be carried out, and that their valid
 * counterparts still work. Most tests send one line at a time and inspect the JSON answer; one
 * feeds a whole script through `RunLines` and parses its output. Set-up commands go through `Do`,
 * which expects success, while commands under test go through `Answer`, which hands back refusals
 * as well. Prices and balances are tied to the starting 50 coins and 10 gems, so a change to
 * either shifts many expected texts.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "tests/support/ConsoleScenario.h"

namespace archipel {
namespace console_refusals_test {

// The home island as a new player finds it: 50 coins and 10 gems; slots 1 and 2 bought, slots 0
// and 3 for sale, the slots of the far shore (10 to 13) not yet available.
class ConsoleRefusals : public testing::ConsoleScenario {
protected:
    ConsoleRefusals() { seed = 5; }

    // Runs a command that must succeed.
    void Do(const std::string& line) {
        const Json answer = Answer(line);
        // A failed assertion leaves this helper but not the test that called it, so later failures
        // in the same test may merely follow from the first.
        ASSERT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
    }
};

// Every refusal answers {"ok": false, "error": reason} and changes nothing it was refused.
TEST_F(ConsoleRefusals, EveryRefusalAnswersNotOkWithTheReason) {
    // A lumberyard on a bought plot; its 60 experience leave the player at level 1.
    Do("grant coins 100");
    // Of the 150 coins now held, the plot and the lumberyard together take 100. The remaining 50
    // are the balance the cases below quote.
    Do("slot buy 0");
    Do("build 0 Lumberyard");
    struct Case {
        std::vector<std::string> before;  // commands that set the case up
        std::string command;
        // The beginning of the expected reason. A row can stop before a part that varies, such as
        // the id after "already holds building ".
        std::string error;
    };
    // The rows share one game and run in order, so their position matters: those that quote 50
    // coins or 10 gems must stand before the rows that take them away. The numeric rows sit just
    // past a limit: 1e39 exceeds the largest float, 1 s at 0.1 frames per second gives 0.1 of a
    // frame, and 15 s gives 1.5.
    const std::vector<Case> cases = {
        {{}, "slot buy 0", "slot 0 is bought already"},
        {{}, "slot buy 1", "slot 1 is bought already"},
        {{}, "slot buy 13", "slot 13 is not available yet"},
        {{}, "slot buy 3", "not enough coins: 50 held, 250 needed"},
        {{}, "slot buy 99", "there is no building slot 99 on this island"},
        {{}, "build 0 Quarry", "cannot build quarry on slot 0: slot 0 already holds building "},
        {{}, "build 3 Quarry", "cannot build quarry on slot 3: slot 3 is not bought on the current island"},
        {{}, "build 2 Castle", "unknown building kind 'Castle'"},
        {{}, "build 2 coins", "'coins' is a ItemConfig, not a building kind"},
        {{},
         "build 2 Berry Farm",
         "usage: build INDEX GENERATOR; a name with spaces goes in double quotes, as in \"Berry Farm\""},
        {{},
         "upgrade 0 WorkerCount",
         "WorkerCount of slot 0 not upgraded: needs player level 2; the player is at level 1"},
        {{}, "take coins 51", "cannot take 51 coins: 50 held"},
        {{}, "take gems 1e300", "cannot take 1e+300 gems: 10 held"},
        {{"take coins 50"},
         "upgrade 0 Capacity",
         "Capacity of slot 0 not upgraded: not enough coins: 0 held, 25 needed"},
        {{"take gems 10"}, "motivate 0", "slot 0 not motivated: not enough gems: 0 held, 5 needed"},
        {{}, "tap 1e39 0", "X must be between -3.4028235e+38 and 3.4028235e+38, not 1e39"},
        {{}, "tap 0 -1e39", "Z must be between -3.4028235e+38 and 3.4028235e+38, not -1e39"},
        {{}, "tap nan 0", "X must be a finite number, not 'nan'"},
        {{}, "tap 0 inf", "Z must be a finite number, not 'inf'"},
        {{}, "tap 0 -Infinity", "Z must be a finite number, not '-Infinity'"},
        {{},
         "tap Slot 1",
         "X must be a finite number, not 'Slot'; to tap the object named Slot 1, quote its name: tap \"Slot "
         "1\""},
        {{},
         "tap Old Tree",
         "X must be a finite number, not 'Old'; a name with spaces goes in double quotes, as in \"Berry "
         "Farm\""},
        {{}, "grant coins nan", "AMOUNT must be a finite number, not 'nan'"},
        {{}, "run 1 0.1", "1 s at 0.1 frames per second is not one whole frame (a frame lasts 10 s)"},
        {{},
         "run 15 0.1",
         "15 s at 0.1 frames per second is 1.5 frames; give a multiple of the frame's 10 s"},
        {{}, "run 1 0.00001", "FPS must be between 0.0001 and 1000, not 0.00001"},
    };
    for (const auto& c : cases) {
        for (const auto& line : c.before) Do(line);
        // Taken after the set-up commands, so that their changes are not blamed on the refused
        // one.
        const std::string before = Answer("state")["state"].dump();
        const Json answer = Answer(c.command);
        EXPECT_EQ(answer["ok"], false) << c.command << " -> " << answer.dump();
        // Stops before `get<std::string>()` below, which throws if the error is missing or not a
        // string.
        ASSERT_TRUE(answer["error"].is_string()) << c.command;
        // `rfind` with position 0 tests whether the text starts with the expected reason; the rest
        // of it is free.
        EXPECT_EQ(answer["error"].get<std::string>().rfind(c.error, 0), 0u)
            << c.command << "\n  said: " << answer["error"].get<std::string>() << "\n  want: " << c.error;
        // Just `ok` and `error`: a refusal must not carry parts of a successful answer.
        EXPECT_EQ(answer.size(), 2u) << c.command;
        // For `tap` and `run` the answer alone is checked, not the player's state.
        if (c.command.rfind("tap", 0) != 0 && c.command.rfind("run", 0) != 0) {
            EXPECT_EQ(Answer("state")["state"].dump(), before) << c.command << " changed the player";
        }
    }
}

// The counterpart of the refusals above, with exact charges: 25 of the 50 coins left go to the
// upgrade and 5 of the 10 gems to the motivation. Taking the other 5 gems must then leave 0, which
// shows that the motivation charged its price once.
TEST_F(ConsoleRefusals, AReadyUpgradeAndMotivationStillGoThrough) {
    Do("grant coins 100");
    Do("slot buy 0");
    Do("build 0 Lumberyard");
    const Json upgraded = Answer("upgrade 0 Capacity");
    EXPECT_EQ(upgraded["upgraded"], true);
    EXPECT_EQ(upgraded["paid"]["amount"], 25.0);
    EXPECT_EQ(Answer("motivate 0")["motivated"], true);
    EXPECT_EQ(Answer("take gems 5")["amount"], 0.0);
}

TEST_F(ConsoleRefusals, PressWaitsForAWindowToFinishOpening) {
    Do("window open StackPopup");
    // Sent with no `run` in between, so the window is still opening. The command itself lets
    // frames pass until the button can be pressed and reports their number; the field is absent
    // when there was nothing to wait for.
    const Json pressed = Answer("press StackPopup Upgrade");
    ASSERT_EQ(pressed["ok"], true) << pressed.dump();
    EXPECT_GT(pressed["waitedFrames"].get<int64_t>(), 0) << "the opening animation played first";
    EXPECT_LT(pressed["waitedFrames"].get<int64_t>(), 60);
    EXPECT_FALSE(Answer("press StackPopup Upgrade").contains("waitedFrames")) << "open already: no wait";
    // Waiting applies to a window that is opening. One that was not opened is refused.
    const Json closed = Answer("press Settings Music 3");
    EXPECT_EQ(closed["ok"], false);
    EXPECT_EQ(closed["error"], "window Settings is not open");
}

TEST_F(ConsoleRefusals, AWindowThatCannotOpenSaysWhy) {
    Do("window open StackPopup");
    // Lets the opening finish, so that the close that follows starts from a fully open window.
    Do("run 1");
    Do("window close StackPopup");
    // No game time has passed since the close, so its animation is still playing. After the `run
    // 1` below the same command succeeds.
    const Json closing = Answer("window open StackPopup");
    EXPECT_EQ(closing.dump(), R"({"ok":false,"error":"window StackPopup is still closing"})");
    Do("run 1");
    EXPECT_EQ(Answer("window open StackPopup")["open"], true);
    EXPECT_EQ(Answer("window open StackPopup")["open"], true) << "open already is no refusal";
}

TEST_F(ConsoleRefusals, HelpSaysHowToQuoteNames) {
    // The general help and the help of a single command must both explain quoting.
    for (const char* line : {"help", "help tap"}) {
        const std::string quoting = Answer(line)["quoting"].get<std::string>();
        EXPECT_NE(quoting.find("A name with spaces goes in double quotes, as in tap \"Slot 1\""),
                  std::string::npos)
            << line;
        EXPECT_NE(quoting.find("\\\" is a quote"), std::string::npos) << line;
    }
    EXPECT_NE(Answer("help run")["help"].get<std::string>().find("below 1"), std::string::npos);
}

TEST_F(ConsoleRefusals, CommandsAfterQuitInAScriptAreReportedNotRun) {
    // Six lines, four answers: the comment and the blank line produce none. `clock` and `quit`
    // succeed, and the two commands after `quit` are answered as failures without being run.
    std::istringstream in("clock\nquit\nrun 1\n# a comment\n\ngrant coins 5\n");
    std::ostringstream out;
    EXPECT_EQ(console->RunLines(in, out), 2) << "the two commands that did not run count as failed";
    std::vector<Json> answers;
    std::istringstream lines(out.str());
    // Each answer takes exactly one line of output, so every line must parse as JSON by itself.
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    // Has to be an assertion, as the indexes used below reach up to 3.
    ASSERT_EQ(answers.size(), 4u) << out.str();
    EXPECT_EQ(answers[1]["quit"], true);
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(answers[i]["ok"], false);
        EXPECT_EQ(answers[i]["error"], "not run: the game quit before this command");
    }
}

TEST_F(ConsoleRefusals, RunTakesLongFramesBelowOnePerSecond) {
    Do("clock set 1800000000");
    // 30 s x 0.1 frames per second makes 3 frames of 10 s, and the clock moves by the full 30 s.
    EXPECT_EQ(Answer("run 30 0.1")["frames"], 3);
    EXPECT_EQ(Answer("clock")["unix"], 1800000030);
    // The rate is 1/3600 written as a decimal, so the product is one frame merely up to rounding;
    // the command must accept that and still advance the clock by exactly 3600 s, from 1800000030
    // to 1800003630.
    EXPECT_EQ(Answer("run 3600 0.00027777777777777778")["frames"], 1) << "one frame of an hour";
    EXPECT_EQ(Answer("clock")["unix"], 1800003630);
}

TEST_F(ConsoleRefusals, EventsNameTheObjectTheyAreAbout) {
    Do("grant coins 100");
    Do("slot buy 0");
    // Drops the events of the set-up, such as those of the plot's purchase, so that what is found
    // below comes from the building and the window.
    EventJournal::Clear();
    Do("build 0 Lumberyard");
    Do("window open StackPopup");
    // The checks inside the loop run just for events that are present; these flags make the test
    // fail when one is absent.
    bool building = false, experience = false, window = false;
    const Json events = Answer("events 1000");
    for (const auto& e : events["events"]) {
        if (e["name"] == "OnGeneratorBought") {
            building = true;
            EXPECT_EQ(e["arg"]["type"], "Generator");
            EXPECT_EQ(e["arg"]["configID"], 400001);
            EXPECT_EQ(e["arg"]["name"], "lumberyard");
            EXPECT_TRUE(e["arg"]["id"].is_number_unsigned());
        }
        // The building's experience.
        if (e["name"] == "OnItemChanged" && e["arg"] == 100003) experience = e["about"] == "exp";
        // Assigned anew at each window event, so the last one in the list decides.
        if (e["name"] == "OnWindowOpen") window = e["arg"] == "StackPopup";
    }
    // The journal's text is cut to 3000 characters to keep a failure message readable.
    EXPECT_TRUE(building) << events.dump().substr(0, 3000);
    EXPECT_TRUE(experience);
    EXPECT_TRUE(window);
}

}  // namespace console_refusals_test
}  // namespace archipel
