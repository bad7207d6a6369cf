#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"

namespace archipel::engine {

// Names one started routine. Ids are never reused, so a handle to a routine that has ended stays
// harmless: it is simply no longer running.
struct RoutineHandle {
    uint64_t id = 0;

    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Runs routines at frame granularity on the main thread. A routine is started on an owner (an
// object id, with its name for the log); its first step runs inside Start, then each wait ends
// on a later Tick. The frame loop calls Tick once per frame; objects call StopAll when they are
// destroyed or deactivated.
//
// Stopping destroys the routine's frame and so its locals, including those of nested routines it
// is waiting on. A routine whose step is running (it stopped itself, or the stop comes from a
// routine started inside its step) runs on to its next await and is destroyed there.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now. The handle is returned even when the routine ended in that step
    // (it is then not running); an empty routine gives an empty handle.
    RoutineHandle Start(Routine routine, uint64_t owner, std::string ownerName);

    // Sets the clock, then resumes, in start order, every routine whose wait is over. Routines
    // started during the tick have had their first step and wait for the next one.
    void Tick(double gameTime, double realTime);

    // Sets the clock without resuming anything, for a host whose time does not start at zero
    // or that starts routines before its first tick of a frame.
    void SetTime(double gameTime, double realTime);

    // True when the routine was running.
    bool Stop(RoutineHandle handle);
    void StopAll(uint64_t owner);

    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const { return live_.size(); }

    // The clock of the last Tick (or SetTime): the start of Seconds and RealSeconds waits.
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }

private:
    struct Entry;
    class Busy;

    void RunStep(Entry& entry, std::coroutine_handle<> resumePoint);
    bool WaitIsOver(const detail::RoutineWait& wait) const;
    void End(Entry& entry);
    void DestroyFrame(Entry& entry);
    void Fail(Entry& entry, const std::exception_ptr& failure);
    void Compact();

    // Entries keep their place while anything runs (busy_ > 0), so loops over them by index stay
    // valid whatever a step, a predicate or a destructor does to the scheduler.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<uint64_t, Entry*> live_;
    uint64_t lastId_ = 0;
    int busy_ = 0;
    bool ticking_ = false;
    bool shuttingDown_ = false;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
};

}  // namespace archipel::engine
