#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/timers/Timer.h"

namespace archipel {

// The running countdowns, ticked once per frame. New timers wait in `timersToAdd` and removals in
// `oldTimers` until the end of a tick, so callbacks may add, update and remove timers freely.
class TimersManager {
public:
    static constexpr uint64_t kEverySecondTimerId = 9;

    std::map<uint64_t, Timer> data;
    std::vector<uint64_t> oldTimers;
    std::vector<Timer> timersToAdd;

    // Registers timer 9, which raises the once-per-second event.
    TimersManager();

    void AddOrUpdate(uint64_t id, int64_t endTimestamp, bool repeat,
                     std::function<void(Timer&)> onEverySecond = nullptr,
                     std::function<void()> onEnd = nullptr);
    bool HasTimer(uint64_t id) const;
    Timer* Get(uint64_t id);
    void Remove(uint64_t id);
    void CompleteTimer(uint64_t id);
    void Update();
};

}  // namespace archipel
