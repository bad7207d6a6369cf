// The awaitables and nested routines, driven through a real scheduler.

#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "tests/engine/RoutineTestSupport.h"

namespace archipel::engine {
namespace routine_test {

using Trace = std::vector<std::string>;

// Checks how long each awaitable holds a routine and how control passes between parent and child
// routines, using a real scheduler. Small coroutines mark their progress in a flag or a trace, and
// Alive counts the locals that still exist. Tables cover the timed waits and the two predicate
// waits, while the fixture tests nest routines and let exceptions pass through them. Tests that
// need the game and real clocks to differ use a scheduler of their own, because Frame() moves both
// together.
template <class Wait>
Routine AwaitThenMark(Wait wait, bool& done) {
    co_await wait;
    done = true;
}

// Writes name0 at once, then name1 … nameN, one per frame.
Routine Steps(Trace& trace, std::string name, int waits) {
    trace.push_back(name + "0");
    for (int i = 1; i <= waits; ++i) {
        // The await comes before the write, so a routine with waits = 1 is finished on the same
        // tick that writes its second entry.
        co_await NextFrame{};
        trace.push_back(name + std::to_string(i));
    }
}

Routine Parent(Trace& trace, int childWaits) {
    trace.push_back("p0");
    // The child is a temporary that lives until the end of this statement, so its frame is gone
    // before p1 is written.
    co_await Steps(trace, "c", childWaits);
    trace.push_back("p1");
    co_await NextFrame{};
    trace.push_back("p2");
}

Routine WaitsSeconds(Trace& trace, int& alive, double seconds) {
    // Outer, Middle and this routine hold one local each, so the counter gives the depth of the
    // suspended chain: 3 while this wait lasts.
    Alive local(alive);
    trace.push_back("g0");
    co_await Seconds{seconds};
    trace.push_back("g1");
}

Routine Middle(Trace& trace, int& alive) {
    Alive local(alive);
    trace.push_back("m0");
    co_await WaitsSeconds(trace, alive, 1.0);
    trace.push_back("m1");
}

Routine Outer(Trace& trace, int& alive) {
    Alive local(alive);
    trace.push_back("o0");
    co_await Middle(trace, alive);
    trace.push_back("o1");
}

Routine Throws(Trace& trace, int& alive) {
    Alive local(alive);
    trace.push_back("t0");
    // Waiting first makes the exception come up on a tick, after the parent has been suspended,
    // and not inside Start.
    co_await NextFrame{};
    throw std::runtime_error("child broke");
}

Routine CatchesChild(Trace& trace, int& alive) {
    try {
        // Leaving the try block destroys the temporary child first, so its locals are already gone
        // when the handler writes.
        co_await Throws(trace, alive);
    } catch (const std::runtime_error& error) {
        trace.push_back(std::string("caught ") + error.what());
    }
    // C++ forbids co_await inside a catch handler, so the wait has to stand after it. It also
    // shows that the parent can still suspend normally after a child's failure.
    co_await NextFrame{};
    trace.push_back("after");
}

Routine LetsChildThrow(Trace& trace, int& alive) {
    Alive local(alive);
    co_await Throws(trace, alive);
    trace.push_back("unreachable");
}

Routine AwaitsLvalue(Trace& trace) {
    Routine child = Steps(trace, "c", 1);
    trace.push_back("created");
    // Awaiting a variable leaves the child owned by it, so the finished routine is still there for
    // the second await.
    co_await child;
    trace.push_back("p1");
    co_await child;  // a finished routine is awaited at once
    trace.push_back("p2");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { EngineLog::Clear(); }

    void Frame() {
        // The clocks are separate members but advance in step. Four calls make exactly 1.0, since
        // 0.25 has no rounding error.
        game_ += 0.25;
        real_ += 0.25;
        scheduler_.Tick(game_, real_);
    }

    Trace trace_;
    int alive_ = 0;
    double game_ = 0.0;
    double real_ = 0.0;
    RoutineScheduler scheduler_;  // last member: its frames go before what they point at
};

struct TimedWaitCase {
    const char* name;
    // A factory and not a ready Routine, because a Routine cannot be copied out of a table and has
    // to bind to the flag made for its own case.
    std::function<Routine(bool&)> start;
    std::pair<double, double> startClock;          // game, real: the tick before Start
    std::vector<std::pair<double, double>> ticks;  // game, real
    int resumesOnTick;                             // index into ticks; -1 = never
};

TEST(RoutineWaits, TimedWaitsEndOnTheFirstTickThatReachesTheirClock) {
    // The clock pairs are chosen so that reading the wrong clock changes the result. In the first
    // paused case the game clock stays at 0.0 for three ticks and reaches 1.0 at index 4, while
    // real time passes 1.0 at index 0. Waits of zero or less must still last until the next tick,
    // even if neither clock moves.
    const std::vector<TimedWaitCase> cases = {
        {"Seconds counts from the clock of the await",
         [](bool& done) { return AwaitThenMark(Seconds{1.0}, done); },
         {10.0, 10.0},
         {{10.5, 10.5}, {10.75, 10.75}, {11.0, 11.0}, {11.25, 11.25}},
         2},
        {"Seconds stands still while the game is paused",
         [](bool& done) { return AwaitThenMark(Seconds{1.0}, done); },
         {0.0, 0.0},
         {{0.0, 1.0}, {0.0, 2.0}, {0.0, 5.0}, {0.5, 6.0}, {1.0, 7.0}},
         4},
        {"RealSeconds runs on while the game is paused",
         [](bool& done) { return AwaitThenMark(RealSeconds{1.0}, done); },
         {0.0, 0.0},
         {{0.0, 0.5}, {0.0, 1.0}, {0.0, 1.5}},
         1},
        {"RealSeconds ignores a fast game clock",
         [](bool& done) { return AwaitThenMark(RealSeconds{1.0}, done); },
         {2.0, 2.0},
         {{5.0, 2.5}, {10.0, 2.75}, {10.5, 3.0}},
         2},
        {"Seconds of zero waits one tick although time stands still",
         [](bool& done) { return AwaitThenMark(Seconds{0.0}, done); },
         {3.0, 3.0},
         {{3.0, 3.0}},
         0},
        {"negative Seconds behave as zero",
         [](bool& done) { return AwaitThenMark(Seconds{-2.0}, done); },
         {3.0, 3.0},
         {{3.0, 3.0}},
         0},
        {"RealSeconds of zero waits one tick",
         [](bool& done) { return AwaitThenMark(RealSeconds{0.0}, done); },
         {0.0, 0.0},
         {{0.0, 0.0}},
         0},
        {"NextFrame ends on the next tick whatever the clocks do",
         [](bool& done) { return AwaitThenMark(NextFrame{}, done); },
         {1.0, 1.0},
         {{1.0, 1.0}},
         0},
    };
    for (const TimedWaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        // Declared after done, so it is destroyed first and no frame is left with a reference to a
        // dead flag.
        RoutineScheduler scheduler;
        // With nothing started yet, this tick only sets the clocks from which the wait will count.
        scheduler.Tick(c.startClock.first, c.startClock.second);
        RoutineHandle handle = scheduler.Start(c.start(done), 1, "Timer");
        ASSERT_FALSE(done) << "every wait yields at least once";
        // Stays -1 if no tick ends the wait, which matches the table's value for never.
        int resumedOn = -1;
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            scheduler.Tick(c.ticks[i].first, c.ticks[i].second);
            if (done) {
                resumedOn = static_cast<int>(i);
                // Stopping at the first tick with the flag set makes resumedOn the exact tick, not
                // merely some later one.
                break;
            }
        }
        EXPECT_EQ(resumedOn, c.resumesOnTick);
        EXPECT_EQ(scheduler.IsRunning(handle), !done);
    }
}

TEST(RoutineWaits, SetTimeMovesTheStartOfTheNextWait) {
    RoutineScheduler scheduler;
    // The two clocks start far apart, so a mix-up shows: Seconds measured from 50 would already
    // end at 100.5, and RealSeconds measured from 100 would not end at 51.
    scheduler.SetTime(100.0, 50.0);
    bool gameDone = false;
    bool realDone = false;
    scheduler.Start(AwaitThenMark(Seconds{1.0}, gameDone), 1, "Game");
    scheduler.Start(AwaitThenMark(RealSeconds{1.0}, realDone), 1, "Real");
    scheduler.Tick(100.5, 50.5);
    EXPECT_FALSE(gameDone);
    EXPECT_FALSE(realDone);
    scheduler.Tick(101.0, 51.0);
    EXPECT_TRUE(gameDone);
    EXPECT_TRUE(realDone);
}

struct PredicateCase {
    // Used three ways: as the test's name suffix, as the start of the expected error text and to
    // name the awaitable. It must therefore suit a gtest name, which allows no spaces.
    const char* name;
    std::function<Routine(std::function<bool()>, bool&)> start;
    bool releasingValue;  // the predicate result that ends the wait
};

// RoutineTest already derives from ::testing::Test, so only the parameter interface is added here.
class RoutinePredicateWaits : public RoutineTest, public ::testing::WithParamInterface<PredicateCase> {};

TEST_P(RoutinePredicateWaits, AskedOncePerTickNeverAtTheAwait) {
    const PredicateCase& c = GetParam();
    int asked = 0;
    // Starts with the answer that keeps the wait going: false for Until, true for While.
    bool value = !c.releasingValue;
    bool done = false;
    scheduler_.Start(c.start(
                         [&] {
                             ++asked;
                             return value;
                         },
                         done),
                     1, "Gate");
    // Start has run up to the await without asking the predicate; the first question belongs to
    // the next tick.
    EXPECT_EQ(asked, 0);
    Frame();
    Frame();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(done);
    // The lambda captures value by reference, so the waiting routine sees this change on its next
    // question.
    value = c.releasingValue;
    Frame();
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(done);
    Frame();
    EXPECT_EQ(asked, 3) << "not asked once the routine has moved on";
}

TEST_P(RoutinePredicateWaits, AlreadyReleasedAtTheAwaitStillWaitsOneTick) {
    const PredicateCase& c = GetParam();
    const bool value = c.releasingValue;
    bool done = false;
    scheduler_.Start(c.start([&] { return value; }, done), 1, "Gate");
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(scheduler_.Count(), 0u);
}

TEST_P(RoutinePredicateWaits, AnEmptyPredicateFailsTheRoutineAtTheAwait) {
    const PredicateCase& c = GetParam();
    bool done = false;
    // The braces make an empty std::function. The await itself fails, so the error is logged
    // before Start returns and no tick is needed.
    RoutineHandle handle = scheduler_.Start(c.start({}, done), 1, "Gate");
    EXPECT_FALSE(scheduler_.IsRunning(handle));
    EXPECT_FALSE(done);
    EXPECT_EQ(Errors(), (std::vector<std::string>{std::string("Routine of 'Gate' failed: ") + c.name +
                                                  " needs a predicate"}));
}

INSTANTIATE_TEST_SUITE_P(UntilAndWhile, RoutinePredicateWaits,
                         ::testing::Values(PredicateCase{"Until",
                                                         [](std::function<bool()> p, bool& done) {
                                                             // The predicate moves into the awaitable, and that
                                                             // into the coroutine's frame, so it lives as long as
                                                             // the wait.
                                                             return AwaitThenMark(Until{std::move(p)}, done);
                                                         },
                                                         true},
                                           PredicateCase{"While",
                                                         [](std::function<bool()> p, bool& done) {
                                                             return AwaitThenMark(While{std::move(p)}, done);
                                                         },
                                                         false}),
                         [](const ::testing::TestParamInfo<PredicateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RoutineTest, ANestedRoutineRunsInsideItsParentsStepAndHandsBackInTheSameTick) {
    scheduler_.Start(Parent(trace_, 1), 1, "Island");
    EXPECT_EQ(trace_, (Trace{"p0", "c0"}));
    Frame();
    // The child's last write and the parent's next one share a tick; only the parent's own
    // NextFrame separates p2 from them.
    EXPECT_EQ(trace_, (Trace{"p0", "c0", "c1", "p1"}));
    Frame();
    EXPECT_EQ(trace_, (Trace{"p0", "c0", "c1", "p1", "p2"}));
    EXPECT_EQ(scheduler_.Count(), 0u);
}

TEST_F(RoutineTest, ANestedRoutineThatNeverWaitsCostsItsParentNoFrame) {
    scheduler_.Start(Parent(trace_, 0), 1, "Island");
    // A child that does not suspend returns straight to its parent, so all three entries are
    // written inside Start.
    EXPECT_EQ(trace_, (Trace{"p0", "c0", "p1"}));
}

TEST_F(RoutineTest, TheDeepestWaitIsTheOneThatCountsAndTheChainUnwindsInOneTick) {
    scheduler_.Start(Outer(trace_, alive_), 1, "Boot");
    EXPECT_EQ(trace_, (Trace{"o0", "m0", "g0"}));
    EXPECT_EQ(alive_, 3);
    Frame();
    Frame();
    Frame();
    // Three ticks bring game time to 0.75, which is short of the second, so nothing new has been
    // written.
    EXPECT_EQ(trace_.size(), 3u);
    Frame();  // game time 1.0
    EXPECT_EQ(trace_, (Trace{"o0", "m0", "g0", "g1", "m1", "o1"}));
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(scheduler_.Count(), 0u);
}

TEST_F(RoutineTest, NestedWaitsResumeInTheStartOrderOfTheirOutermostRoutines) {
    scheduler_.Start(Parent(trace_, 1), 1, "First");
    scheduler_.Start(Steps(trace_, "s", 2), 2, "Second");
    trace_.clear();
    Frame();
    // The child's step and the parent's continuation run as one unit before the second routine
    // gets its turn.
    EXPECT_EQ(trace_, (Trace{"c1", "p1", "s1"}));
    Frame();
    EXPECT_EQ(trace_, (Trace{"c1", "p1", "s1", "p2", "s2"}));
}

TEST_F(RoutineTest, AParentCanCatchWhatEscapesItsChild) {
    scheduler_.Start(CatchesChild(trace_, alive_), 1, "Island");
    Frame();
    EXPECT_EQ(trace_, (Trace{"t0", "caught child broke"}));
    EXPECT_EQ(alive_, 0) << "the failed child's frame went with the await";
    Frame();
    EXPECT_EQ(trace_.back(), "after");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RoutineTest, AnUncaughtChildFailureEndsTheWholeRoutineOnce) {
    RoutineHandle handle = scheduler_.Start(LetsChildThrow(trace_, alive_), 1, "Harbour");
    // Two locals are alive, one in the parent and one in the child, and the failure must destroy
    // both.
    EXPECT_EQ(alive_, 2);
    Frame();
    EXPECT_FALSE(scheduler_.IsRunning(handle));
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(trace_, (Trace{"t0"}));
    // The exception crosses two routines but gives a single log line, under the owner passed to
    // the outer Start.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Routine of 'Harbour' failed: child broke"}));
}

TEST_F(RoutineTest, ARoutineHeldInAVariableRunsOnlyWhenAwaited) {
    scheduler_.Start(AwaitsLvalue(trace_), 1, "Island");
    EXPECT_EQ(trace_, (Trace{"created", "c0"}));
    Frame();
    // The second await of the finished child does not suspend, so p2 follows p1 within the same
    // tick.
    EXPECT_EQ(trace_, (Trace{"created", "c0", "c1", "p1", "p2"}));
}

}  // namespace
}  // namespace archipel::engine
