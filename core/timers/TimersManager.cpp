/*
 * Runs countdowns keyed by id and calls their callbacks from Update. Timers already in the map are
 * changed in place, while creations and removals wait in two lists that Update applies after its
 * loop, removals first. Until then a new timer is not found by HasTimer, Get or CompleteTimer, and
 * a removed one still is.
 */
#include "core/timers/TimersManager.h"

#include <cmath>

#include <fmt/format.h>

#include "core/app/Events.h"
#include "core/timers/Epoch.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace archipel {

TimersManager::TimersManager() {
    AddOrUpdate(
        kEverySecondTimerId, Epoch::TimestampFromDuration(Epoch::HoursToSeconds(100)), true,
        [](Timer&) { Events::OnEverySecond.Raise(); }, nullptr);
}

void TimersManager::AddOrUpdate(uint64_t id, int64_t endTimestamp, bool repeat,
                                std::function<void(Timer&)> onEverySecond, std::function<void()> onEnd) {
    auto it = data.find(id);
    if (it != data.end()) {
        Timer& timer = it->second;
        timer.onEverySecond = std::move(onEverySecond);
        timer.timestampEnd = endTimestamp;
        timer.repeat = repeat;
        timer.onEnd = std::move(onEnd);
        engine::EngineLog::Info(fmt::format("Timer updated: {}s", timer.Duration()));
        return;
    }
    Timer timer;
    timer.id = id;
    timer.timestampStart = Epoch::Timestamp();
    timer.timestampEnd = endTimestamp;
    timer.totalDurationInSeconds = Epoch::Duration(endTimestamp);
    timer.repeat = repeat;
    timer.onEnd = std::move(onEnd);
    timer.onEverySecond = std::move(onEverySecond);
    timersToAdd.push_back(std::move(timer));
}

bool TimersManager::HasTimer(uint64_t id) const {
    return data.count(id) > 0;
}

// The pointer stays valid while other timers come and go, because map nodes do not move, but not
// past the Update that erases this timer.
Timer* TimersManager::Get(uint64_t id) {
    auto it = data.find(id);
    return it == data.end() ? nullptr : &it->second;
}

void TimersManager::Remove(uint64_t id) {
    oldTimers.push_back(id);
}

void TimersManager::CompleteTimer(uint64_t id) {
    // Only the end stamp moves, so the timer ends through Update with its usual callbacks and
    // restarts if it repeats.
    if (auto* timer = Get(id)) timer->timestampEnd = Epoch::Timestamp();
}

void TimersManager::Update() {
    const double gameTime = engine::Engine::Current().Time().time;
    // Callbacks only touch the two waiting lists (or a timer's own fields), never the map's shape.
    for (auto& [id, timer] : data) {
        if (gameTime >= timer.nextUpdateInSeconds) {
            // Aims at the next whole second: a tick at 12.3 sets 13, and a long frame gives one
            // call, not a burst.
            timer.nextUpdateInSeconds = static_cast<int64_t>(std::floor(gameTime)) + 1;
            if (timer.onEverySecond) timer.onEverySecond(timer);
        }
        if (Epoch::Timestamp() >= timer.timestampEnd) {
            // One extra call at the end lets a display show the final value before onEnd runs.
            if (timer.onEverySecond) timer.onEverySecond(timer);
            if (timer.onEnd) timer.onEnd();
            if (timer.repeat) {
                timer.timestampStart = Epoch::Timestamp();
                timer.timestampEnd = Epoch::TimestampFromDuration(timer.totalDurationInSeconds);
            } else {
                oldTimers.push_back(id);
            }
        }
    }
    // Erasing an absent id does nothing, so an id queued twice needs no check.
    for (auto it = oldTimers.rbegin(); it != oldTimers.rend(); ++it) data.erase(*it);
    oldTimers.clear();
    // Last to first: when one new id was created twice, the first creation is the one that stays.
    for (auto it = timersToAdd.rbegin(); it != timersToAdd.rend(); ++it)
        data.insert_or_assign(it->id, std::move(*it));
    timersToAdd.clear();
}

}  // namespace archipel
