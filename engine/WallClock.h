#pragma once

#include <cstdint>

namespace archipel::engine {

// The one wall clock behind every Unix timestamp of the game. Nothing else reads the system time.
// A system clock follows the machine's time plus a shift; a frozen clock moves only when it is set or
// advanced (tests, the console, simulations). Setting a system clock shifts it, so a tester can move
// the desktop game through time as well.
class WallClock {
public:
    static WallClock System();
    static WallClock Frozen(double unixSeconds, int32_t utcOffsetSeconds = 0);

    // Unix time in (fractional) seconds, UTC.
    double UnixNow() const;
    // Whole Unix seconds. Frames of 1/60 s do not add up exactly in binary, so a reading a hair
    // below a whole second counts as that second.
    int64_t UnixSeconds() const;
    // Local time-zone offset from UTC in seconds (east positive).
    int32_t UtcOffset() const { return utcOffset_; }
    bool IsFrozen() const { return frozen_; }

    void Set(double unixSeconds);
    void Advance(double seconds);
    void SetUtcOffset(int32_t seconds);

    // The machine's Unix time in seconds, for any date the system reports (64-bit seconds, not a
    // count of nanoseconds, which would wrap in the year 2262).
    static double SystemNow();

    // Changes on every Set, Advance and SetUtcOffset, so caches of the time know they are stale.
    uint64_t Version() const { return version_; }

private:
    WallClock(bool frozen, double shift, int32_t utcOffset);
    static int32_t SystemUtcOffset();

    void Normalize();

    bool frozen_ = true;
    // Frozen: the time itself; system: added to the system time. Kept as whole seconds plus a
    // fraction, so that millions of small frame steps add up without losing the seconds.
    int64_t whole_ = 0;
    double fraction_ = 0.0;
    int32_t utcOffset_ = 0;
    uint64_t version_ = 0;
};

}  // namespace archipel::engine
