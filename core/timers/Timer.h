#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace archipel {

// One countdown kept by the timers manager. Not saved: owners keep their own end stamps.
class Timer {
public:
    uint64_t id = 0;
    int64_t timestampStart = 0;
    int64_t timestampEnd = 0;
    int64_t totalDurationInSeconds = 0;
    bool repeat = false;
    int64_t nextUpdateInSeconds = 0;
    std::function<void()> onEnd;
    std::function<void(Timer&)> onEverySecond;

    // Seconds left.
    int64_t Duration() const;
    bool HasEnded() const;
    std::string ToSeconds() const;
    std::string ToString() const;
};

}  // namespace archipel
