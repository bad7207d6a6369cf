#pragma once

#include <cstdint>

namespace archipel {

// Unix time in whole seconds and the helpers around it. All saved countdowns are stamps of this
// clock. The value is computed at most once per 0.016 s of real time and shared by all callers,
// so every call within one frame sees the same second.
class Epoch {
public:
    static constexpr int32_t START_DATE = 0;  // 1 January 1970, 00:00 UTC
    static constexpr int32_t kMaxDuration = 2147483647;

    static int32_t cachedTimestamp;
    static double lastRealTime;
    static int32_t cachedGlobalResetTimestamp;

    static int32_t Timestamp();
    static bool HasEnded(int32_t timestamp);
    static bool HasEnded(int32_t start, int32_t duration);
    static int32_t Duration(int32_t timestamp);
    static int32_t Duration(int32_t start, int32_t end);
    static int32_t Elapsed(int32_t timestamp);
    static int32_t TimestampFromDuration(int32_t seconds);
    static int32_t TimestampFromDuration(int32_t seconds, int32_t customStart);

    static int32_t HoursToSeconds(int32_t hours) { return hours * 3600; }
    static int32_t MinutesToSeconds(int32_t minutes) { return minutes * 60; }
    static int32_t SecondsToDays(int32_t seconds) { return seconds / 86400; }
    static int32_t SecondsToHours(int32_t seconds) { return seconds / 3600; }
    static int32_t SecondsToMinutes(int32_t seconds) { return seconds / 60; }

    // The next daily reset: 04:00 local time plus the scene's offset.
    static int32_t GlobalResetTimestamp();
    static void ForceUpdateGlobalResetTime();

    // Forgets the cached time (a new run, or the clock was moved by hand).
    static void ResetCache();

private:
    static uint64_t cachedClockVersion_;
};

}  // namespace archipel
