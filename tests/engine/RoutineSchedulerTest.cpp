// Starting, ticking, stopping and failing routines.

#include "engine/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "tests/engine/RoutineTestSupport.h"

namespace archipel::engine {
namespace routine_scheduler_test {

using Trace = std::vector<std::string>;

// Drives routines through a real scheduler and checks when their steps run, when their frames go
// away and what reaches the log. The test routines write to a shared Trace, whose order shows the
// order of steps, and many hold an Alive local, whose counter shows whether a frame's locals still
// exist. Fixture tests start routines, move time with Frame() and then compare trace, counter,
// Count() and Errors(). Routines that act on a handle take it by reference, because the handle
// they need may only be assigned after their own Start has returned.
static_assert(!std::is_copy_constructible_v<Routine> && !std::is_copy_assignable_v<Routine>);
// Moves must not throw, so handing a Routine on, as Start(std::move(routine)) does, cannot fail
// halfway.
static_assert(std::is_nothrow_move_constructible_v<Routine> && std::is_nothrow_move_assignable_v<Routine>);

// Writes name0 at once, then name1 … nameN, one per frame, keeping a local alive throughout.
Routine Steps(Trace& trace, int& alive, std::string name, int waits) {
    // The trace and the counter are references and must outlive the frame. The name is taken by
    // value, so the frame keeps its own copy across the awaits.
    Alive local(alive);
    trace.push_back(name + "0");
    // There is no await after the last write, so the routine ends in the step that writes it:
    // waits = 2 gives a0 in Start, a1 and a2 on two ticks, and waits = 0 ends inside Start.
    for (int i = 1; i <= waits; ++i) {
        co_await NextFrame{};
        trace.push_back(name + std::to_string(i));
    }
}

// Suspended in the child, this routine counts as two live locals, its own and the child's. Five
// waits are more than the tests tick, so the child is still waiting when they stop it or destroy
// the scheduler.
Routine WaitsInChild(Trace& trace, int& alive) {
    Alive local(alive);
    co_await Steps(trace, alive, "child", 5);
    trace.push_back("parent after child");
}

// The by-value parameter is stored in the coroutine frame, so the counter shows that the frame
// exists even though the body has not begun.
Routine HoldsParameter([[maybe_unused]] Alive held, Trace& trace) {
    trace.push_back("ran");
    co_return;
}

Routine StartsAnother(RoutineScheduler& scheduler, Trace& trace, int& alive) {
    trace.push_back("a0");
    co_await NextFrame{};
    trace.push_back("a1 before start");
    // Start is called from inside a step here, so the lines around it show whether the new
    // routine's first step runs within the call.
    scheduler.Start(Steps(trace, alive, "b", 1), 2, "Spawned");
    trace.push_back("a1 after start");
    co_await NextFrame{};
    trace.push_back("a2");
}

Routine StopsItself(RoutineScheduler& scheduler, const RoutineHandle& self, Trace& trace, int& alive) {
    Alive local(alive);
    // The caller assigns the handle from Start's result, so self is still empty during the first
    // step. Waiting one frame makes it valid before it is used.
    co_await NextFrame{};
    EXPECT_TRUE(scheduler.Stop(self));
    // The routine counts as stopped at once, although its frame is still executing. The locals
    // last until the next await, which is why the trace reports 1.
    EXPECT_FALSE(scheduler.IsRunning(self));
    trace.push_back("stopped, locals " + std::to_string(alive));
    co_await NextFrame{};
    trace.push_back("unreachable");
}

// Takes the owner id instead of a handle, since no handle has been returned yet while the first
// step runs.
Routine StopsItsOwnerInFirstStep(RoutineScheduler& scheduler, uint64_t owner, Trace& trace, int& alive) {
    Alive local(alive);
    scheduler.StopAll(owner);
    trace.push_back("runs on to the await, locals " + std::to_string(alive));
    co_await NextFrame{};
    trace.push_back("unreachable");
}

Routine StopsOther(RoutineScheduler& scheduler, const RoutineHandle& other, Trace& trace, int& alive) {
    co_await NextFrame{};
    // Reading the counter on both sides of Stop, within one step, proves that the victim's frame
    // is destroyed inside the call. This routine holds no Alive itself, so the numbers are the
    // victim's alone.
    const int before = alive;
    EXPECT_TRUE(scheduler.Stop(other));
    trace.push_back("other stopped, locals " + std::to_string(before) + " -> " + std::to_string(alive));
}

// Runs completely inside the Start call made by its victim, so the victim's step is still on the
// stack below it and its frame cannot be destroyed yet.
Routine StopsLowerOnTheStack(RoutineScheduler& scheduler, const RoutineHandle& victim, Trace& trace) {
    scheduler.Stop(victim);
    trace.push_back("victim running " + std::to_string(scheduler.IsRunning(victim)));
    co_return;
}

Routine StartsItsOwnStopper(RoutineScheduler& scheduler, const RoutineHandle& self, Trace& trace,
                            int& alive) {
    Alive local(alive);
    // Gives the test time to store the handle that self refers to, as the stopper needs it.
    co_await NextFrame{};
    scheduler.Start(StopsLowerOnTheStack(scheduler, self, trace), 9, "Stopper");
    trace.push_back("victim goes on to its await");
    co_await NextFrame{};
    trace.push_back("unreachable");
}

// The check comes before the write: step 0 throws inside Start with an empty trace, step 1 throws
// on the first tick after f0. Throwing an int covers the log text for exceptions that carry no
// what().
Routine FailsAt(Trace& trace, int& alive, int step, bool standardError) {
    Alive local(alive);
    for (int i = 0;; ++i) {
        if (i == step) {
            if (standardError) throw std::runtime_error("boom");
            throw 42;
        }
        trace.push_back("f" + std::to_string(i));
        co_await NextFrame{};
    }
}

Routine WaitsOnThrowingGate(int& alive) {
    Alive local(alive);
    // The predicate is first asked on a tick, so the exception comes out of the scheduler's
    // question and not out of the routine's own code.
    co_await Until{[]() -> bool { throw std::logic_error("no gate"); }};
}

// Stops another routine from its destructor: a frame's destruction reaching back into the
// scheduler.
class StopsOnDestroy {
public:
    // Keeps the address of the handle, not its value, so a handle assigned after the guard was
    // built is still the one that gets stopped. Scheduler and handle must outlive the guard.
    StopsOnDestroy(RoutineScheduler& scheduler, const RoutineHandle& other)
        : scheduler_(&scheduler), other_(&other) {}
    StopsOnDestroy(const StopsOnDestroy&) = delete;
    StopsOnDestroy& operator=(const StopsOnDestroy&) = delete;
    ~StopsOnDestroy() { scheduler_->Stop(*other_); }

private:
    RoutineScheduler* scheduler_;
    const RoutineHandle* other_;
};

Routine StopsOtherWhenDestroyed(RoutineScheduler& scheduler, const RoutineHandle& other, int& alive) {
    Alive local(alive);
    // Locals are destroyed in reverse order, so the guard calls Stop while this frame is half
    // destroyed and its Alive still counts.
    StopsOnDestroy guard(scheduler, other);
    // The wait does not end by itself, so the guard's destructor runs only when the scheduler
    // destroys the frame.
    co_await Until{[] { return false; }};
}

// Starts a routine from its destructor.
class StartsOnDestroy {
public:
    StartsOnDestroy(RoutineScheduler& scheduler, Trace& trace, int& alive)
        : scheduler_(&scheduler), trace_(&trace), alive_(&alive) {}
    StartsOnDestroy(const StartsOnDestroy&) = delete;
    StartsOnDestroy& operator=(const StartsOnDestroy&) = delete;
    // Calls Start from within a frame's destruction, so the scheduler may get this call while it
    // is being torn down itself.
    ~StartsOnDestroy() { started = scheduler_->Start(Steps(*trace_, *alive_, "late", 1), 1, "Late"); }

    RoutineHandle started;

private:
    RoutineScheduler* scheduler_;
    Trace* trace_;
    int* alive_;
};

// Holds no Alive, so it adds nothing to the counter that the lifetime test compares.
Routine StartsWhenDestroyed(RoutineScheduler& scheduler, Trace& trace, int& alive) {
    StartsOnDestroy guard(scheduler, trace, alive);
    co_await Until{[] { return false; }};
}

class RoutineSchedulerTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so errors left by an earlier test would otherwise
    // show up in Errors().
    void SetUp() override { EngineLog::Clear(); }

    void Frame() {
        // A quarter is exact in binary, so the summed time carries no rounding error. Both clocks
        // get the same value.
        time_ += 0.25;
        scheduler_.Tick(time_, time_);
    }

    Trace trace_;
    int alive_ = 0;
    double time_ = 0.0;
    // The handles are members because routines keep references to them, some of which are used
    // again when the scheduler destroys its frames.
    RoutineHandle first_;
    RoutineHandle second_;
    RoutineScheduler scheduler_;  // last member: its frames go before what they point at
};

TEST_F(RoutineSchedulerTest, TheFirstStepRunsInsideStartAndEachLaterStepOnItsOwnTickInStartOrder) {
    RoutineHandle a = scheduler_.Start(Steps(trace_, alive_, "a", 2), 1, "A");
    EXPECT_EQ(trace_, (Trace{"a0"}));
    RoutineHandle b = scheduler_.Start(Steps(trace_, alive_, "b", 1), 2, "B");
    EXPECT_EQ(trace_, (Trace{"a0", "b0"}));
    EXPECT_TRUE(scheduler_.IsRunning(a));
    EXPECT_TRUE(scheduler_.IsRunning(b));
    EXPECT_EQ(scheduler_.Count(), 2u);

    // One tick steps both in start order. B has written its last line and is gone by the end of
    // that tick.
    Frame();
    EXPECT_EQ(trace_, (Trace{"a0", "b0", "a1", "b1"}));
    EXPECT_FALSE(scheduler_.IsRunning(b));
    EXPECT_EQ(scheduler_.Count(), 1u);
    Frame();
    // A ended on the tick before, so this one finds nothing to run and must leave the trace as it
    // is.
    Frame();
    EXPECT_EQ(trace_, (Trace{"a0", "b0", "a1", "b1", "a2"}));
    EXPECT_EQ(scheduler_.Count(), 0u);
    EXPECT_EQ(alive_, 0);
}

TEST_F(RoutineSchedulerTest, ARoutineThatEndsInItsFirstStepIsNeverRunning) {
    RoutineHandle handle = scheduler_.Start(Steps(trace_, alive_, "a", 0), 1, "A");
    // A handle that tests true says only that the routine was accepted; IsRunning tells whether it
    // is still there.
    EXPECT_TRUE(handle);
    EXPECT_FALSE(scheduler_.IsRunning(handle));
    EXPECT_EQ(scheduler_.Count(), 0u);
    EXPECT_EQ(alive_, 0);
}

TEST_F(RoutineSchedulerTest, HandlesOfNothingAreHarmless) {
    Routine empty;
    Routine moved = Steps(trace_, alive_, "a", 1);
    Routine taken = std::move(moved);
    EXPECT_FALSE(moved.Valid());
    EXPECT_TRUE(taken.Valid());
    // A Routine without a frame, whether default-built or moved from, is refused with an empty
    // handle.
    EXPECT_FALSE(scheduler_.Start(std::move(empty), 1, "A"));
    EXPECT_FALSE(scheduler_.Start(std::move(moved), 1, "A"));
    EXPECT_FALSE(scheduler_.IsRunning({}));
    EXPECT_FALSE(scheduler_.Stop({}));
    EXPECT_FALSE(scheduler_.Stop({12345}));

    RoutineHandle handle = scheduler_.Start(std::move(taken), 1, "A");
    EXPECT_TRUE(scheduler_.Stop(handle));
    EXPECT_FALSE(scheduler_.Stop(handle));
    RoutineHandle next = scheduler_.Start(Steps(trace_, alive_, "b", 1), 1, "B");
    EXPECT_NE(next, handle) << "ids are not reused";
    EXPECT_FALSE(scheduler_.IsRunning(handle));
}

TEST_F(RoutineSchedulerTest, ARoutineNeverStartedNeverRunsAndFreesItsFrame) {
    {
        // Calling the coroutine builds the frame and stops before the body. The argument's
        // temporaries are gone after this statement, so the remaining 1 is the copy in the frame.
        Routine routine = HoldsParameter(Alive(alive_), trace_);
        EXPECT_EQ(alive_, 1) << "the parameter lives in the frame";
    }
    EXPECT_EQ(alive_, 0);
    EXPECT_TRUE(trace_.empty());
}

TEST_F(RoutineSchedulerTest, ARoutineStartedDuringATickRunsItsFirstStepAtOnceAndItsSecondNextTick) {
    scheduler_.Start(StartsAnother(scheduler_, trace_, alive_), 1, "Spawner");
    Frame();
    // b0 stands between the two lines of the spawner, and b1 is absent although b was added while
    // this tick was under way.
    EXPECT_EQ(trace_, (Trace{"a0", "a1 before start", "b0", "a1 after start"}));
    EXPECT_EQ(scheduler_.Count(), 2u);
    Frame();
    EXPECT_EQ(trace_, (Trace{"a0", "a1 before start", "b0", "a1 after start", "a2", "b1"}));
    EXPECT_EQ(scheduler_.Count(), 0u);
}

TEST_F(RoutineSchedulerTest, StopAllEndsTheOwnersRoutinesWithTheirNestedLocalsAndSparesOthers) {
    RoutineHandle nested = scheduler_.Start(WaitsInChild(trace_, alive_), 7, "Crate");
    RoutineHandle plain = scheduler_.Start(Steps(trace_, alive_, "plain", 3), 7, "Crate");
    RoutineHandle other = scheduler_.Start(Steps(trace_, alive_, "other", 2), 8, "Boat");
    // Four locals: two for the nested pair, one for plain and one for other.
    EXPECT_EQ(alive_, 4);
    Frame();
    trace_.clear();

    scheduler_.StopAll(7);
    EXPECT_EQ(alive_, 1) << "parent and child locals are destroyed at the call";
    EXPECT_FALSE(scheduler_.IsRunning(nested));
    EXPECT_FALSE(scheduler_.IsRunning(plain));
    EXPECT_TRUE(scheduler_.IsRunning(other));
    EXPECT_EQ(scheduler_.Count(), 1u);

    Frame();
    // This is the last write of other, so its frame ends here too and the counter falls to 0.
    EXPECT_EQ(trace_, (Trace{"other2"}));
    EXPECT_EQ(alive_, 0);
}

TEST_F(RoutineSchedulerTest, ARoutineThatStopsItselfRunsOnToItsAwaitAndIsDestroyedThere) {
    first_ = scheduler_.Start(StopsItself(scheduler_, first_, trace_, alive_), 1, "Self");
    Frame();
    EXPECT_EQ(trace_, (Trace{"stopped, locals 1"}));
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(scheduler_.Count(), 0u);
    Frame();
    EXPECT_EQ(trace_.size(), 1u);
}

TEST_F(RoutineSchedulerTest, ARoutineCanStopItsOwnOwnerInItsFirstStep) {
    RoutineHandle handle =
        scheduler_.Start(StopsItsOwnerInFirstStep(scheduler_, 3, trace_, alive_), 3, "Self");
    EXPECT_EQ(trace_, (Trace{"runs on to the await, locals 1"}));
    EXPECT_FALSE(scheduler_.IsRunning(handle));
    EXPECT_EQ(alive_, 0);
    Frame();
    EXPECT_EQ(trace_.size(), 1u);
}

TEST_F(RoutineSchedulerTest, StoppingALaterRoutineDuringATickDestroysItAtOnceAndSkipsItsStep) {
    // second_ is still empty here. The stopper reads it through the reference on the first tick,
    // after the next line has filled it.
    scheduler_.Start(StopsOther(scheduler_, second_, trace_, alive_), 1, "Stopper");
    second_ = scheduler_.Start(Steps(trace_, alive_, "victim", 3), 2, "Victim");
    trace_.clear();
    Frame();
    // No victim1 appears: the victim was due later in the same tick and lost that step.
    EXPECT_EQ(trace_, (Trace{"other stopped, locals 1 -> 0"}));
    EXPECT_EQ(scheduler_.Count(), 0u);
}

TEST_F(RoutineSchedulerTest, StoppingAnEarlierRoutineThatAlreadyStepped) {
    // Started before the stopper, the victim gets its step in this tick first and is then
    // destroyed.
    first_ = scheduler_.Start(Steps(trace_, alive_, "victim", 3), 2, "Victim");
    scheduler_.Start(StopsOther(scheduler_, first_, trace_, alive_), 1, "Stopper");
    trace_.clear();
    Frame();
    EXPECT_EQ(trace_, (Trace{"victim1", "other stopped, locals 1 -> 0"}));
    Frame();
    EXPECT_EQ(trace_.size(), 2u);
}

TEST_F(RoutineSchedulerTest, StoppingARoutineWhoseStepIsLowerOnTheStackWaitsForThatStepToReturn) {
    first_ = scheduler_.Start(StartsItsOwnStopper(scheduler_, first_, trace_, alive_), 1, "Victim");
    Frame();
    // IsRunning is already 0 inside the nested Start, yet the victim goes on to its next await,
    // and only there does its frame go.
    EXPECT_EQ(trace_, (Trace{"victim running 0", "victim goes on to its await"}));
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(scheduler_.Count(), 0u);
    Frame();
    EXPECT_EQ(trace_.size(), 2u);
}

TEST_F(RoutineSchedulerTest, AFailingRoutineIsLoggedWithItsOwnerAndEndsWhileTheOthersGoOn) {
    // The exception does not leave Start: it is logged, and the call returns a handle to a routine
    // that has already ended.
    RoutineHandle early = scheduler_.Start(FailsAt(trace_, alive_, 0, true), 1, "Crate");
    EXPECT_FALSE(scheduler_.IsRunning(early));
    EXPECT_EQ(Errors(), (Trace{"Routine of 'Crate' failed: boom"}));

    scheduler_.Start(Steps(trace_, alive_, "before", 2), 2, "Before");
    // Placed between two healthy routines to show that a failure in mid-tick costs neither
    // neighbour its step.
    RoutineHandle failing = scheduler_.Start(FailsAt(trace_, alive_, 1, false), 3, "Barrel");
    scheduler_.Start(Steps(trace_, alive_, "after", 2), 4, "After");
    trace_.clear();
    Frame();
    EXPECT_EQ(trace_, (Trace{"before1", "after1"}));
    EXPECT_FALSE(scheduler_.IsRunning(failing));
    EXPECT_EQ(Errors(),
              (Trace{"Routine of 'Crate' failed: boom", "Routine of 'Barrel' failed: unknown exception"}));
    Frame();
    EXPECT_EQ(trace_, (Trace{"before1", "after1", "before2", "after2"}));
    EXPECT_EQ(alive_, 0);
}

TEST_F(RoutineSchedulerTest, APredicateThatThrowsFailsItsRoutine) {
    RoutineHandle gate = scheduler_.Start(WaitsOnThrowingGate(alive_), 5, "Gate");
    scheduler_.Start(Steps(trace_, alive_, "next", 1), 6, "Next");
    trace_.clear();
    Frame();
    EXPECT_FALSE(scheduler_.IsRunning(gate));
    EXPECT_EQ(Errors(), (Trace{"Routine of 'Gate' failed: no gate"}));
    EXPECT_EQ(trace_, (Trace{"next1"}));
    EXPECT_EQ(alive_, 0);
}

TEST_F(RoutineSchedulerTest, AFrameThatStopsAnotherRoutineWhileBeingDestroyed) {
    scheduler_.Start(StopsOtherWhenDestroyed(scheduler_, second_, alive_), 7, "Crate");
    second_ = scheduler_.Start(Steps(trace_, alive_, "sibling", 3), 7, "Crate");
    scheduler_.Start(StopsOtherWhenDestroyed(scheduler_, second_, alive_), 8, "Boat");
    EXPECT_EQ(alive_, 3);
    // Destroying the first frame stops the sibling, which has the same owner and is therefore also
    // due in this StopAll. The scheduler must cope with it vanishing meanwhile.
    scheduler_.StopAll(7);
    EXPECT_EQ(alive_, 1);
    EXPECT_EQ(scheduler_.Count(), 1u);
    Frame();
    EXPECT_EQ(scheduler_.Count(), 1u);
}

TEST(RoutineSchedulerLifetime, DestroyingTheSchedulerDestroysEveryFrame) {
    Trace trace;
    int alive = 0;
    // The optional lets reset() destroy the scheduler at a chosen moment, while the trace and the
    // counter that the frames refer to still exist.
    std::optional<RoutineScheduler> scheduler(std::in_place);
    scheduler->Start(WaitsInChild(trace, alive), 1, "A");
    scheduler->Start(Steps(trace, alive, "b", 4), 2, "B");
    scheduler->Start(StartsWhenDestroyed(*scheduler, trace, alive), 3, "C");
    scheduler->Tick(1.0, 1.0);
    EXPECT_EQ(alive, 3) << "parent and child of A, and B";
    trace.clear();
    scheduler.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(trace.empty()) << "a routine started during shutdown does not run";
}

}  // namespace
}  // namespace archipel::engine
