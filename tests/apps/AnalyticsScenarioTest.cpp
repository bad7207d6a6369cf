/*
 * Plays the first hours of a new profile through console commands and checks what the game
 * reported about them. Each test first runs two seconds of game time, then acts with commands such
 * as `build` or `press` and reads the outcome back with `analytics`, `notifications`, `rateus` or
 * `links`. Waiting is done in two ways: `run` plays seconds of the game, while `clock advance`
 * moves the clock over hours at once. Event parameters are partly compared as whole JSON text, so
 * the order of their keys and their types are part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ConsoleScenario.h"

namespace archipel::analytics_scenario_test {

// A new player's first hours driven through the console, read back through `analytics`,
// `notifications` and `rateus` as a tester would.
class ReportingScenario : public testing::ConsoleScenario {
protected:
    // The base set-up comes first because `Run` needs the console it prepares. A test that
    // restarts the game has to repeat the two seconds itself, as this method is not called again.
    void SetUp() override {
        ConsoleScenario::SetUp();
        Run("run 2");
    }
    // The parameters of the last reported event called `name` among the last 50.
    Json LastEvent(const std::string& name) {
        // Later matches overwrite earlier ones, so the last in the list wins. Without a match the
        // result stays null, which the tests check before they read parameters. An event followed
        // by 50 others is no longer found, so look it up soon after the action.
        Json found;
        // The answer needs a name of its own: looping straight over `Run(...)["events"]` would
        // iterate inside a temporary that is already destroyed.
        const Json answer = Run("analytics 50");
        for (const auto& e : answer["events"])
            if (e["name"] == name) found = e["params"];
        return found;
    }
    bool WindowOpen(const std::string& name) {
        const Json answer = Run("windows");
        for (const auto& w : answer["opened"])
            if (w == name) return true;
        return false;
    }
};

TEST_F(ReportingScenario, EveryActionOfTheGameReportsItsEvent) {
    Run("grant soft 5000");
    Run("slot buy 0");
    // The text comparison also fixes the types: the indexes and the player level are strings,
    // while `playtime_days` is a number.
    EXPECT_EQ(
        LastEvent("level_slot_bought").dump(),
        R"({"playtime_days":0,"player_level":"0","map_index":"0","map_name":"homeisland","level_slot_index":"0"})");
    Run("build 0 Lumberyard");
    // The building's name is reported in lower case, however the command spelled it.
    EXPECT_EQ(LastEvent("generator_purchased")["name"], "lumberyard");

    Run("expedition start first_voyage sloop");
    Run("expedition skip first_voyage ad");
    // Expedition events carry the title, "First Voyage", and not the `first_voyage` of the
    // command. The two events also order their keys differently, so neither expected text can
    // serve as a pattern for the other.
    EXPECT_EQ(LastEvent("expedition_skipped").dump(),
              R"({"name":"First Voyage","player_level":"0","place":"ad"})");
    Run("run 1");
    Run("expedition claim first_voyage");
    EXPECT_EQ(LastEvent("expedition_completed").dump(), R"({"player_level":"0","name":"First Voyage"})");

    // All eight points granted go into the one research, which completes it and unlocks the
    // building: one command, two events to check.
    Run("grant research 8");
    Run("research add unlock_fishing_hut 8");
    const Json research = LastEvent("research_completed");
    EXPECT_EQ(research["level"], 2) << research.dump();
    EXPECT_EQ(LastEvent("building_unlocked")["name"], "fishinghut");

    const Json answer = Run("analytics 3");
    EXPECT_EQ(answer["initialized"], true);
    // The count is an upper limit, so fewer than three events would also be a valid answer.
    EXPECT_LE(answer["events"].size(), 3u);
    EXPECT_FALSE(answer["userProperties"]["app_version"].get<std::string>().empty());
    bool progress = false;
    const Json latest = Run("analytics 20");
    // The flag accumulates over the list, so a single "progress" entry anywhere among the
    // attribution events is enough.
    for (const auto& e : latest["attribution"]) progress = progress || e["name"] == "progress";
    EXPECT_TRUE(progress);
}

// Three ways to a reward in one session, each reported with its parameters: free gems for an
// advertisement, a free chest, and a gem pack bought through the local store.
TEST_F(ReportingScenario, AnAdvertisementAFreeChestAndAPurchaseAreEachReported) {
    Run("window open ShopPanel");
    Run("run 1");
    Run("press ShopPanel CollectFreeGems");
    // The reward waits for the advertisement to be watched to its end; the second run afterwards
    // gives the payment and its event time to happen.
    Run("ad watch");
    Run("run 1");
    const Json ad = LastEvent("rewarded_ad");
    ASSERT_FALSE(ad.is_null()) << "the advertisement that paid out is reported";
    EXPECT_EQ(ad["place"], "add_hc_for_ad");

    Run("chest open worker_chest");
    Run("run 1");
    const Json chest = LastEvent("chest_opened");
    ASSERT_FALSE(chest.is_null());
    // The event's name for the chest has no underscore, unlike the name the command takes.
    EXPECT_EQ(chest["name"], "workerchest");

    Run("store complete");
    Run("buy gems_handful");
    Run("run 1");
    const Json bought = LastEvent("offer_purchased");
    ASSERT_FALSE(bought.is_null()) << "the delivered purchase is reported";
    // The whole text is searched, so the test does not depend on which parameter names the gem
    // pack.
    EXPECT_EQ(bought.dump().find("gems") != std::string::npos, true) << bought.dump();
}

TEST_F(ReportingScenario, TheIslandsOfANewProfileAreUnlockedOnItsFirstDay) {
    // The islands are unlocked before the profile gets its creation stamp.
    const Json answer = Run("analytics 10");
    int unlocked = 0;
    for (const auto& e : answer["events"]) {
        if (e["name"] != "map_unlocked") continue;
        // Counting matters: with no `map_unlocked` event in the list the expectation below would
        // not run at all, and the test would pass without having checked anything.
        ++unlocked;
        EXPECT_EQ(e["params"]["playtime_days"], 0) << e.dump();
    }
    EXPECT_EQ(unlocked, 2);
}

TEST_F(ReportingScenario, TheAnalyticsCommandRefusesABadCount) {
    // One line for each kind of bad count: negative, not a number, followed by an extra argument,
    // and too large. Zero, tested below, is valid and gives an empty list.
    for (const char* line : {"analytics -1", "analytics many", "analytics 5 6", "analytics 100000"}) {
        const Json answer = Answer(line);
        EXPECT_EQ(answer["ok"], false) << line;
    }
    EXPECT_EQ(Run("analytics 0")["events"].size(), 0u);
}

TEST_F(ReportingScenario, RemindersForALongVoyageButNotForAShortOne) {
    Json reminders = Run("notifications");
    // A fresh profile would get two reminders, due after 23 and 47 hours, that is 82800 and 169200
    // seconds.
    ASSERT_EQ(reminders["ifLeftNow"].size(), 2u);
    EXPECT_EQ(reminders["ifLeftNow"][0]["in"], 23 * 3600);
    EXPECT_EQ(reminders["ifLeftNow"][1]["in"], 47 * 3600);
    EXPECT_EQ(reminders["scheduled"].size(), 0u) << "the start clears what the last run left";

    // The first voyage takes a minute: no reminder.
    Run("expedition start first_voyage sloop");
    EXPECT_EQ(Run("notifications")["ifLeftNow"].size(), 2u);

    // Two reminders are due per pause, so a second pause that merely added its own would leave
    // four.
    Run("pause");
    Run("resume");
    Run("pause");
    reminders = Run("notifications");
    EXPECT_EQ(reminders["scheduled"].size(), 2u) << "a second pause replaces the reminders of the first";
    Run("resume");
    Run("window open Settings");
    Run("run 1");
    Run("press Settings Notifications off");
    reminders = Run("notifications");
    EXPECT_EQ(reminders["enabled"], false);
    EXPECT_EQ(reminders["ifLeftNow"].size(), 0u);
}

TEST_F(ReportingScenario, TheRateRequestComesOnceAtTheFirstPurchaseAfterTwelveHours) {
    Run("grant soft 100000");
    Json decision = Run("rateus");
    EXPECT_EQ(decision["showsOnNextPurchase"], false);
    const int64_t dueIn = decision["dueIn"];
    // The seconds already played count towards the twelve hours, hence a range of 43140 to 43200
    // seconds instead of one exact value.
    EXPECT_GT(dueIn, 12 * 3600 - 60) << "the profile was created at the start";
    EXPECT_LE(dueIn, 12 * 3600);

    // Leaves 60 seconds to go, and the `run 1` below uses one more. The purchase made here falls
    // just before the due time and must not bring up the request.
    Run("clock advance " + std::to_string(dueIn - 60));
    Run("build 1 Lumberyard");
    Run("run 1");
    EXPECT_FALSE(WindowOpen("RateUsPopup")) << "11 h 59 min is too early";

    Run("clock advance 60");
    EXPECT_EQ(Run("rateus")["showsOnNextPurchase"], true);
    // Reaching the due time opens nothing by itself; the request needs another purchase, so a
    // second plot is built on.
    Run("build 2 Lumberyard");
    Run("run 1");
    ASSERT_TRUE(WindowOpen("RateUsPopup"));
    decision = Run("rateus");
    EXPECT_EQ(decision["shown"], true);
    EXPECT_EQ(decision["showsOnNextPurchase"], false);

    Run("press RateUsPopup Rate");
    Run("run 1");
    EXPECT_FALSE(WindowOpen("RateUsPopup"));
    const Json links = Run("links")["opened"];
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], "https://play.google.com/store/apps/details?id=com.archipel.game");

    // Never again, even after a restart.
    Run("restart");
    // The same conditions as before are set up again after the restart, with the time long past
    // and a new purchase made. Plots 1 and 2 are in use, so plot 0 is bought first.
    Run("run 2");
    Run("grant soft 100000");
    Run("slot buy 0");
    Run("build 0 Lumberyard");
    Run("run 1");
    EXPECT_FALSE(WindowOpen("RateUsPopup"));
    EXPECT_EQ(Run("rateus")["shown"], true);
}

TEST_F(ReportingScenario, CommunityButtonsOpenOnlyTheAuthoredAddresses) {
    Run("window open CommunityPopup");
    Run("run 1");
    Run("press CommunityPopup Forum");
    // The extra arguments include an address of their own. The list of opened links must still
    // hold just the two configured ones, in the order of the presses.
    Run("press CommunityPopup Chat whatever https://evil.example");
    const Json links = Run("links")["opened"];
    EXPECT_EQ(links, Json::array({"https://archipel.example/forum", "https://archipel.example/community"}));
}

}  // namespace archipel::analytics_scenario_test
