/*
 * Checks which reminders are planned for a player who leaves the game and how they reach the
 * notification service. App::PlannedReminders works them out from the state of the expeditions,
 * and pausing or quitting the engine hands them to the service. The last test uses a
 * NotificationManager directly, to show how the player's setting and the clearing at the start
 * work together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/save/AppSettings.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "engine/Platform.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/rewards/NotificationManager.h"
#include "tests/support/TestHost.h"

namespace archipel::reminders_test {

// The fire times of the reminders a player leaving now would get, relative to now.
std::vector<int64_t> PlannedIn() {
    // The same timestamp goes into the planning and the subtraction, so the results are plain
    // distances such as 3600.
    const int64_t now = Epoch::Timestamp();
    std::vector<int64_t> in;
    for (const auto& r : App::PlannedReminders(now)) in.push_back(r.fireUnix - now);
    return in;
}

TEST(Reminders, OnlyTheLongestVoyageOfAnHourOrMoreGetsOne) {
    testing::TestGame game;
    auto& expeditions = App::Player->expeditions.datas;
    // The cases set two expeditions at a time, so the content must provide at least that many.
    ASSERT_GE(expeditions.size(), 2u);
    auto first = expeditions.begin();
    auto second = std::next(first);
    const int64_t now = Epoch::Timestamp();
    struct Case {
        const char* what;
        int64_t firstLeft;  // 0: not running
        int64_t secondLeft;
        std::vector<int64_t> expected;
    };
    // The reminders after 23 and 47 hours are always expected. A voyage adds a third, at its end,
    // from 3600 seconds on: 3599 adds none, and of 5000 and 7200 only 7200 counts.
    const std::vector<Case> cases = {
        {"none running", 0, 0, {23 * 3600, 47 * 3600}},
        {"59 minutes", 3599, 0, {23 * 3600, 47 * 3600}},
        {"one hour", 3600, 0, {23 * 3600, 47 * 3600, 3600}},
        {"the longer of two", 5000, 7200, {23 * 3600, 47 * 3600, 7200}},
        {"a long and a short one", 90000, 60, {23 * 3600, 47 * 3600, 90000}},
    };
    for (const auto& c : cases) {
        // Both expeditions are rewritten in each round, with 0 putting one back to not started, so
        // no case inherits a voyage from the one before.
        for (auto [it, left] : {std::pair{first, c.firstLeft}, std::pair{second, c.secondLeft}}) {
            it->second.state = left > 0 ? ExpeditionState::InProgress : ExpeditionState::NotStarted;
            it->second.timestampEnd = left > 0 ? now + left : 0;
        }
        EXPECT_EQ(PlannedIn(), c.expected) << c.what;
    }
    // The state of the last case still stands, so the voyage of 90000 seconds supplies the last
    // reminder in the list.
    const auto reminders = App::PlannedReminders(now);
    EXPECT_EQ(reminders.back().title, "Expedition Completed!");
    EXPECT_EQ(reminders.back().text, "You can now claim your rewards.");
}

TEST(Reminders, APauseThenAQuitLeavesEachReminderOnce) {
    testing::TestGame game;
    game.Engine().SetApplicationPaused(true);
    game.Engine().SetApplicationPaused(false);
    game.Engine().SetApplicationPaused(true);
    // Two pauses leave two reminders rather than four, so a later pause replaces the earlier plan;
    // the quit below must do the same.
    EXPECT_EQ(game.Engine().Services().notifications->Scheduled().size(), 2u);
    game.Engine().Quit();
    EXPECT_EQ(game.Engine().Services().notifications->Scheduled().size(), 2u);
}

TEST(Reminders, SwitchedOffNothingIsScheduledButTheLastRunsAreStillCleared) {
    testing::TestGame game;
    AppSettings::SetNotificationsEnabled(false);
    engine::LocalNotifications service;
    // Put into the service directly, past the manager, to stand for a reminder from an earlier
    // run.
    service.Schedule({"Offline income!", "left from the last run", 1});
    NotificationManager manager(&service);
    EXPECT_TRUE(service.Scheduled().empty()) << "the start clears them";
    manager.Schedule("Offline income!", "text", Epoch::Timestamp() + 60);
    EXPECT_TRUE(service.Scheduled().empty());
    // The same manager schedules again at once, so the setting is looked up on each call and not
    // only when the manager is made.
    AppSettings::SetNotificationsEnabled(true);
    manager.Schedule("Offline income!", "text", Epoch::Timestamp() + 60);
    EXPECT_EQ(service.Scheduled().size(), 1u);
}

}  // namespace archipel::reminders_test
