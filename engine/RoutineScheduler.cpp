#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"

namespace archipel::engine {

struct RoutineScheduler::Entry {
    uint64_t id = 0;
    uint64_t owner = 0;
    std::string ownerName;
    Routine::Handle root;  // owned; empty once the frame is destroyed
    detail::RoutineContext context;
    bool inStep = false;  // its step is on the call stack, so the frame cannot go yet
    bool ended = false;   // finished, failed or stopped
};

// Marks the scheduler as running something; the outermost one to leave drops the ended entries.
class RoutineScheduler::Busy {
public:
    explicit Busy(RoutineScheduler& scheduler) : scheduler_(scheduler) { ++scheduler_.busy_; }
    ~Busy() {
        if (--scheduler_.busy_ == 0) scheduler_.Compact();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    RoutineScheduler& scheduler_;
};

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    shuttingDown_ = true;
    ++busy_;  // never compacts again: the loop below walks by index while destructors call back
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        End(entry);
        DestroyFrame(entry);
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, uint64_t owner, std::string ownerName) {
    // During shutdown a destructor may start a routine; it is dropped unrun rather than leaked.
    if (!routine.Valid() || shuttingDown_) return {};
    Busy busy(*this);
    auto owned = std::make_unique<Entry>();
    Entry& entry = *owned;
    entry.id = ++lastId_;
    entry.owner = owner;
    entry.ownerName = std::move(ownerName);
    entry.context.scheduler = this;
    entries_.push_back(std::move(owned));
    live_.emplace(entry.id, &entry);
    entry.root = routine.Release();
    entry.root.promise().context = &entry.context;
    RunStep(entry, entry.root);
    return {entry.id};
}

void RoutineScheduler::Tick(double gameTime, double realTime) {
    if (ticking_) {
        EngineLog::Error("RoutineScheduler::Tick called from inside a tick; ignored");
        return;
    }
    Busy busy(*this);
    ticking_ = true;
    gameTime_ = gameTime;
    realTime_ = realTime;
    // Routines started from here on are appended behind `count` and wait for the next tick.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.ended || entry.inStep) continue;
        bool over = false;
        try {
            over = WaitIsOver(entry.context.wait);
        } catch (...) {
            Fail(entry, std::current_exception());
            End(entry);
            DestroyFrame(entry);
            continue;
        }
        // The predicate may have stopped this very routine.
        if (over && !entry.ended) RunStep(entry, entry.context.resumePoint);
    }
    ticking_ = false;
}

void RoutineScheduler::SetTime(double gameTime, double realTime) {
    gameTime_ = gameTime;
    realTime_ = realTime;
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    auto found = live_.find(handle.id);
    if (found == live_.end()) return false;
    Busy busy(*this);
    Entry& entry = *found->second;
    End(entry);
    DestroyFrame(entry);
    return true;
}

void RoutineScheduler::StopAll(uint64_t owner) {
    Busy busy(*this);
    // Collected first: destroying one frame may stop or start others.
    std::vector<RoutineHandle> owned;
    for (const auto& entry : entries_) {
        if (!entry->ended && entry->owner == owner) owned.push_back({entry->id});
    }
    for (RoutineHandle handle : owned) Stop(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return live_.contains(handle.id);
}

void RoutineScheduler::RunStep(Entry& entry, std::coroutine_handle<> resumePoint) {
    entry.inStep = true;
    resumePoint.resume();  // the promise keeps whatever escapes the body
    entry.inStep = false;
    if (entry.root.done()) {
        if (entry.root.promise().exception) Fail(entry, entry.root.promise().exception);
        End(entry);
    }
    if (entry.ended) DestroyFrame(entry);
}

bool RoutineScheduler::WaitIsOver(const detail::RoutineWait& wait) const {
    switch (wait.kind) {
        case detail::RoutineWaitKind::NextFrame:
            return true;
        case detail::RoutineWaitKind::GameTime:
            return gameTime_ >= wait.deadline;
        case detail::RoutineWaitKind::RealTime:
            return realTime_ >= wait.deadline;
        case detail::RoutineWaitKind::Until:
            return wait.predicate();
        case detail::RoutineWaitKind::While:
            return !wait.predicate();
    }
    return true;
}

void RoutineScheduler::End(Entry& entry) {
    if (entry.ended) return;
    entry.ended = true;
    live_.erase(entry.id);
}

void RoutineScheduler::DestroyFrame(Entry& entry) {
    if (!entry.root || entry.inStep) return;
    // Cleared before destroying: the locals' destructors may reach this entry again. The wait's
    // predicate stays until the entry goes, since it may be the caller (a predicate that stops
    // its own routine).
    std::exchange(entry.root, {}).destroy();
}

void RoutineScheduler::Fail(Entry& entry, const std::exception_ptr& failure) {
    std::string what;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "unknown exception";
    }
    EngineLog::Error(fmt::format("Routine of '{}' failed: {}", entry.ownerName, what));
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return entry->ended && !entry->root; });
}

}  // namespace archipel::engine
