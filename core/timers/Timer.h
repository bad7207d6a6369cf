#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace archipel {

// One countdown kept by the timers manager. Not saved: owners keep their own end stamps.
class Timer {
public:
    uint64_t id = 0;
    int32_t timestampStart = 0;
    int32_t timestampEnd = 0;
    int32_t totalDurationInSeconds = 0;
    bool repeat = false;
    int32_t nextUpdateInSeconds = 0;
    std::function<void()> onEnd;
    std::function<void(Timer&)> onEverySecond;

    // Seconds left.
    int32_t Duration() const;
    bool HasEnded() const;
    std::string ToSeconds() const;
    std::string ToString() const;
};

}  // namespace archipel
