#pragma once

#include <cstdint>

namespace archipel {

// Unix time in whole seconds and the helpers around it. All saved countdowns are stamps of this
// clock. The value is computed at most once per 0.016 s of real time and shared by all callers,
// so every call within one frame sees the same second.
//
// Stamps are 64-bit, so no date wraps (a 32-bit second count ends in January 2038). The clock is
// held within ±kMaxUnix, so a stamp plus any duration never overflows either. Durations stay
// within 0 … kMaxDuration (68 years).
class Epoch {
public:
    static constexpr int64_t START_DATE = 0;  // 1 January 1970, 00:00 UTC
    static constexpr int64_t kMaxDuration = 2147483647;
    // About 4.4 million years either side of 1970.
    static constexpr int64_t kMaxUnix = int64_t{1} << 47;

    static int64_t cachedTimestamp;
    static double lastRealTime;
    static int64_t cachedGlobalResetTimestamp;

    static int64_t Timestamp();
    static bool HasEnded(int64_t timestamp);
    static bool HasEnded(int64_t start, int64_t duration);
    static int64_t Duration(int64_t timestamp);
    static int64_t Duration(int64_t start, int64_t end);
    static int64_t Elapsed(int64_t timestamp);
    static int64_t TimestampFromDuration(int64_t seconds);
    static int64_t TimestampFromDuration(int64_t seconds, int64_t customStart);

    static int64_t HoursToSeconds(int64_t hours) { return hours * 3600; }
    static int64_t MinutesToSeconds(int64_t minutes) { return minutes * 60; }
    static int64_t SecondsToDays(int64_t seconds) { return seconds / 86400; }
    static int64_t SecondsToHours(int64_t seconds) { return seconds / 3600; }
    static int64_t SecondsToMinutes(int64_t seconds) { return seconds / 60; }

    // Whether a saved end stamp is set at all: 0 means "never started". A clock before 1970 must
    // not make such a countdown run (now < 0 would otherwise read as "not ended yet").
    static bool IsSet(int64_t timestamp) { return timestamp != 0; }
    // A countdown that was started and has not ended yet.
    static bool IsRunning(int64_t endTimestamp) { return IsSet(endTimestamp) && !HasEnded(endTimestamp); }

    // The next daily reset: 04:00 local time plus the scene's offset.
    static int64_t GlobalResetTimestamp();
    static void ForceUpdateGlobalResetTime();

    // Forgets the cached time (a new run, or the clock was moved by hand).
    static void ResetCache();

private:
    static uint64_t cachedClockVersion_;
};

}  // namespace archipel
