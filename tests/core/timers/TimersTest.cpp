/*
 * Checks how the timer manager queues, runs, repeats and ends countdowns, and how the epoch
 * helpers turn the engine's clock into stamps, durations and the daily reset. The fixture steps a
 * test engine and then updates the manager, so a tick sees the time that has just passed. New
 * timers and removals wait in a queue applied at the end of a tick, while a change to a running
 * timer takes effect at once. Ends follow the clock, and per-second callbacks follow game time,
 * which a pause stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/Events.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "engine/Engine.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace timers_test {

class TimersTest : public ::testing::Test {
protected:
    engine::Engine engine{testing::EngineOptionsForTest()};
    TimersManager timers;

    // Stamps are 64-bit; narrowing one here loses nothing because the test clock starts in
    // December 2026, well under 2^31 - 1.
    int32_t Now() { return Epoch::Timestamp(); }
    // One frame: the engine moves game time and the clock, then the manager ticks.
    void Tick(double dt = 1.0 / 60.0) {
        engine.Step(dt);
        timers.Update();
    }
};

TEST_F(TimersTest, NewTimerIsPendingUntilTheEndOfTheNextTick) {
    timers.AddOrUpdate(5, Now() + 10, false);
    EXPECT_FALSE(timers.HasTimer(5));
    EXPECT_EQ(timers.Get(5), nullptr);
    Tick();
    ASSERT_TRUE(timers.HasTimer(5));
    EXPECT_EQ(timers.Get(5)->totalDurationInSeconds, 10);
    EXPECT_EQ(timers.Get(5)->Duration(), 10);
}

TEST_F(TimersTest, TimerWithAnEndInThePastEndsAtItsFirstRunningTick) {
    int ends = 0;
    int seconds = 0;
    timers.AddOrUpdate(
        5, Now() - 30, false, [&](Timer&) { ++seconds; }, [&] { ++ends; });
    Tick();  // becomes running
    EXPECT_EQ(timers.Get(5)->totalDurationInSeconds, 0);
    EXPECT_EQ(ends, 0);
    Tick();  // first running tick: per-second call, then the end (which calls it once more)
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(seconds, 2);
    EXPECT_FALSE(timers.HasTimer(5));
}

// With length 0 a restarted run ends at the current second, so it is over again by the next tick:
// five ticks after the one that starts it give five ends.
TEST_F(TimersTest, RepeatingTimerWithNoLengthEndsOnEveryTick) {
    int ends = 0;
    timers.AddOrUpdate(5, Now() - 1, true, nullptr, [&] { ++ends; });
    Tick();
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(ends, 5);
    EXPECT_TRUE(timers.HasTimer(5));
}

// Updating moves the end but not the stored length of 2, and a restart uses the stored length.
TEST_F(TimersTest, RepeatingTimerUpdatedWithALaterEndKeepsItsFirstRunLength) {
    int ends = 0;
    timers.AddOrUpdate(5, Now() + 2, true, nullptr, [&] { ++ends; });
    Tick();
    timers.AddOrUpdate(5, Now() + 100, true, nullptr, [&] { ++ends; });
    EXPECT_EQ(timers.Get(5)->totalDurationInSeconds, 2);
    EXPECT_EQ(timers.Get(5)->Duration(), 100);
    // Run past the updated end: from then on every run lasts 2 seconds again.
    for (int i = 0; i < 101 * 4; ++i) Tick(0.25);
    // The 404 quarter-second ticks above cover 101 s: the run ends at 100 and restarts until 102.
    // The next 8 ticks reach 103 and pass that second end, but not the third at 104.
    EXPECT_EQ(ends, 1);
    for (int i = 0; i < 2 * 4; ++i) Tick(0.25);
    EXPECT_EQ(ends, 2);
}

// Until the tick applies the queue the id is not running, so the second call is another queued
// add, and it loses to the first.
TEST_F(TimersTest, AddingTheSameNewIdTwiceInOneFrameLeavesTheFirstRegistration) {
    const int32_t first = Now() + 10;
    timers.AddOrUpdate(5, first, false);
    timers.AddOrUpdate(5, Now() + 99, false);
    Tick();
    ASSERT_TRUE(timers.HasTimer(5));
    EXPECT_EQ(timers.Get(5)->timestampEnd, first);
}

TEST_F(TimersTest, RemoveThenAddBeforeATickLeavesNoTimer) {
    timers.AddOrUpdate(5, Now() + 10, false);
    Tick();
    // The removal is queued and stays queued when the next line updates the running timer, so the
    // tick removes the timer along with its new end.
    timers.Remove(5);
    timers.AddOrUpdate(5, Now() + 50, false);  // the id still runs: this updates it
    EXPECT_EQ(timers.Get(5)->Duration(), 50);
    Tick();
    EXPECT_FALSE(timers.HasTimer(5));
    Tick();
    EXPECT_FALSE(timers.HasTimer(5));
}

TEST_F(TimersTest, RemoveThenAddWithATickBetweenLeavesTheNewTimer) {
    timers.AddOrUpdate(5, Now() + 10, false);
    Tick();
    timers.Remove(5);
    Tick();
    EXPECT_FALSE(timers.HasTimer(5));
    timers.AddOrUpdate(5, Now() + 50, false);
    Tick();
    ASSERT_TRUE(timers.HasTimer(5));
    EXPECT_EQ(timers.Get(5)->Duration(), 50);
}

TEST_F(TimersTest, CompleteTimerEndsItOnTheNextTick) {
    int ends = 0;
    timers.AddOrUpdate(5, Now() + 1000, false, nullptr, [&] { ++ends; });
    Tick();
    timers.CompleteTimer(5);
    timers.CompleteTimer(777);  // unknown: no effect
    timers.Remove(778);
    EXPECT_EQ(ends, 0);
    Tick();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timers.HasTimer(5));
}

// The queue lets a callback change the set of timers while the manager goes through it: timer 5
// adds 6 and removes itself, and both changes show after that tick.
TEST_F(TimersTest, CallbacksMayAddAndRemoveTimersDuringTheTick) {
    int added = 0;
    timers.AddOrUpdate(
        5, Now() + 100, false,
        [&](Timer&) {
            timers.AddOrUpdate(6, Now() + 100, false, [&](Timer&) { ++added; });
            timers.Remove(5);
        },
        nullptr);
    Tick();
    Tick();
    EXPECT_FALSE(timers.HasTimer(5));
    EXPECT_TRUE(timers.HasTimer(6));
    Tick(1.0);
    EXPECT_GE(added, 1);
}

TEST_F(TimersTest, PerSecondCallbackFollowsGameTimeAtMostOncePerFrame) {
    int calls = 0;
    timers.AddOrUpdate(5, Now() + 1000, false, [&](Timer&) { ++calls; });
    Tick();  // running now; the first call comes on the first running tick
    for (int i = 0; i < 60 * 10; ++i) Tick();
    EXPECT_NEAR(calls, 10, 1);
    const int before = calls;
    Tick(5.0);  // one long frame: one call
    EXPECT_EQ(calls, before + 1);
}

// The manager adds this timer by itself, and it can be found once the first tick has passed.
TEST_F(TimersTest, TimerNineRaisesOnEverySecond) {
    int seconds = 0;
    Events::OnEverySecond.Subscribe([&] { ++seconds; });
    EXPECT_FALSE(timers.HasTimer(TimersManager::kEverySecondTimerId));
    Tick();
    EXPECT_TRUE(timers.HasTimer(TimersManager::kEverySecondTimerId));
    EXPECT_EQ(timers.Get(9)->Duration(), 100 * 3600);
    for (int i = 0; i < 60 * 10; ++i) Tick();
    EXPECT_NEAR(seconds, 10, 1);
}

TEST_F(TimersTest, PausedGameStopsPerSecondCallsButNotEnds) {
    int seconds = 0, ends = 0;
    timers.AddOrUpdate(
        5, Now() + 3, false, [&](Timer&) { ++seconds; }, [&] { ++ends; });
    Tick();
    Tick();  // the first running tick makes its per-second call
    engine.SetApplicationPaused(true);
    const int before = seconds;
    // 240 frames are 4 s of clock time, enough to pass the end at 3 s, though game time does not
    // move.
    for (int i = 0; i < 4 * 60; ++i) Tick();
    EXPECT_EQ(ends, 1) << "wall-clock countdowns end while game time stands still";
    EXPECT_EQ(seconds, before + 1) << "only the end's own per-second call";
}

// The exception leaves Update before the queue is applied, so the add of timer 6 must stay queued
// instead of being lost.
TEST_F(TimersTest, ThrowingCallbackKeepsQueuedChangesForALaterTick) {
    timers.AddOrUpdate(5, Now() + 100, false, [&](Timer&) {
        timers.AddOrUpdate(6, Now() + 100, false);
        throw std::runtime_error("callback failed");
    });
    Tick();
    EXPECT_THROW(Tick(), std::runtime_error);
    EXPECT_FALSE(timers.HasTimer(6));
    timers.Remove(5);
    // Update runs without a Step, so no game time passes and the failing callback is not due
    // again; the call applies what is queued.
    EXPECT_NO_THROW(timers.Update());
    EXPECT_TRUE(timers.HasTimer(6));
}

TEST_F(TimersTest, TimerTexts) {
    timers.AddOrUpdate(5, Now() + 65, false);
    Tick();
    EXPECT_EQ(timers.Get(5)->ToSeconds(), "65s");
    EXPECT_EQ(timers.Get(5)->ToString(), "01m:05s");
    EXPECT_FALSE(timers.Get(5)->HasEnded());
}

// ------------------------------------------------------------------- Epoch

class EpochTest : public ::testing::Test {
protected:
    engine::Engine engine{testing::EngineOptionsForTest()};
};

TEST_F(EpochTest, DurationsNeverGoNegative) {
    const int32_t now = Epoch::Timestamp();
    EXPECT_EQ(now, static_cast<int32_t>(testing::kTestUnix));
    EXPECT_EQ(Epoch::Duration(now + 30), 30);
    EXPECT_EQ(Epoch::Duration(now - 30), 0);
    EXPECT_EQ(Epoch::Elapsed(now - 30), 30);
    EXPECT_EQ(Epoch::Elapsed(now + 30), 0);
    EXPECT_EQ(Epoch::Duration(100, 40), 0);
    EXPECT_EQ(Epoch::Duration(40, 100), 60);
    // The true distance is 4000000000, which is held at 2^31 - 1.
    EXPECT_EQ(Epoch::Duration(-2'000'000'000, 2'000'000'000), 2147483647);
    EXPECT_TRUE(Epoch::HasEnded(now));
    EXPECT_FALSE(Epoch::HasEnded(now + 1));
    // Here the arguments are a start and a length: now - 10 plus 10 is now, and an end equal to
    // now counts as ended.
    EXPECT_TRUE(Epoch::HasEnded(now - 10, 10));
    EXPECT_EQ(Epoch::TimestampFromDuration(5), now + 5);
    EXPECT_EQ(Epoch::TimestampFromDuration(5, 100), 105);
    EXPECT_EQ(Epoch::TimestampFromDuration(2'147'483'647), int64_t{now} + 2'147'483'647) << "64-bit: no wrap";
}

TEST_F(EpochTest, ConversionsTruncate) {
    struct Case {
        int64_t (*fn)(int64_t);
        int64_t in, out;
    };
    // -61 seconds are -1 minutes because integer division drops the fraction towards zero;
    // rounding down would give -2.
    const Case cases[] = {
        {&Epoch::SecondsToHours, 7199, 1},   {&Epoch::SecondsToHours, 7200, 2},
        {&Epoch::SecondsToDays, 86399, 0},   {&Epoch::SecondsToDays, 172800, 2},
        {&Epoch::SecondsToMinutes, 59, 0},   {&Epoch::SecondsToMinutes, -61, -1},
        {&Epoch::HoursToSeconds, 23, 82800}, {&Epoch::MinutesToSeconds, 3, 180},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.in;
}

TEST_F(EpochTest, ClockMovedByHandIsSeenAtOnce) {
    const int32_t before = Epoch::Timestamp();
    engine.Clock().Advance(3600);
    EXPECT_EQ(Epoch::Timestamp(), before + 3600);
}

TEST(DailyReset, ComesAtFourInTheMorningLocalTime) {
    // 2026-12-23 00:00:00 UTC
    const int64_t midnight = static_cast<int64_t>(testing::kTestUnix) - 12 * 3600;
    struct Case {
        const char* name;
        int64_t localSecondsIntoDay;
        int32_t utcOffset;
        int64_t expectedLocalResetFromMidnight;
    };
    const Case cases[] = {
        {"03:59 UTC", 3 * 3600 + 59 * 60, 0, 4 * 3600},
        {"04:00 UTC", 4 * 3600, 0, 86400 + 4 * 3600},
        {"23:30 UTC", 23 * 3600 + 30 * 60, 0, 86400 + 4 * 3600},
        {"00:00 UTC", 0, 0, 4 * 3600},
        {"03:59 at UTC+2", 3 * 3600 + 59 * 60, 7200, 4 * 3600},
        {"04:00 at UTC+2", 4 * 3600, 7200, 86400 + 4 * 3600},
        {"03:59 at UTC-5", 3 * 3600 + 59 * 60, -5 * 3600, 4 * 3600},
    };
    for (const auto& c : cases) {
        // Unix time at which the local clock shows the case's time of day.
        const double unix = static_cast<double>(midnight + c.localSecondsIntoDay - c.utcOffset);
        // Each case gets a new engine, and the reset kept from the case before must not carry
        // over: 00:00 UTC gives midnight + 14400, while the next case needs midnight + 7200.
        engine::Engine engine(testing::EngineOptionsForTest(unix, c.utcOffset));
        // For 04:00 at UTC+2 the clock stands at midnight + 7200, and the expected reset is
        // midnight + 86400 + 14400 - 7200 = midnight + 93600.
        const int64_t expectedUnix = midnight + c.expectedLocalResetFromMidnight - c.utcOffset;
        EXPECT_EQ(Epoch::GlobalResetTimestamp(), expectedUnix) << c.name;
    }
}

TEST(DailyReset, IsCachedUntilReachedThenMovesToTheNextDay) {
    const double unix = 1'798'070'400.0 + 3 * 3600;  // 2026-12-24 03:00 UTC
    engine::Engine engine(testing::EngineOptionsForTest(unix));
    const int32_t first = Epoch::GlobalResetTimestamp();
    EXPECT_EQ(first, static_cast<int32_t>(unix) + 3600);
    engine.Clock().Advance(1800);
    EXPECT_EQ(Epoch::GlobalResetTimestamp(), first);
    engine.Clock().Advance(1800);
    // The clock now stands at exactly 04:00, so the kept stamp counts as reached and is replaced
    // by one a day later.
    EXPECT_EQ(Epoch::GlobalResetTimestamp(), first + 86400);
    Epoch::ForceUpdateGlobalResetTime();
    EXPECT_EQ(Epoch::cachedGlobalResetTimestamp, first + 86400);
}

}  // namespace
}  // namespace archipel
