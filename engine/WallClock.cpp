/*
 * Holds one amount of seconds and reads it in two ways: as the time itself when frozen, or as a
 * shift on top of the machine's time. New amounts go into fraction_ first, and Normalize then
 * moves the whole seconds to whole_.
 */
#include "engine/WallClock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace archipel::engine {

WallClock::WallClock(bool frozen, double shift, int32_t utcOffset) : frozen_(frozen), utcOffset_(utcOffset) {
    fraction_ = shift;
    Normalize();
}

void WallClock::Normalize() {
    // floor also works below zero: -0.25 carries -1 and leaves 0.75. The clamp keeps the cast
    // within int64.
    const double carry = std::clamp(std::floor(fraction_), -1e15, 1e15);
    whole_ += static_cast<int64_t>(carry);
    fraction_ -= carry;
}

WallClock WallClock::System() {
    return WallClock(false, 0.0, SystemUtcOffset());
}

WallClock WallClock::Frozen(double unixSeconds, int32_t utcOffsetSeconds) {
    return WallClock(true, unixSeconds, utcOffsetSeconds);
}

double WallClock::SystemNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int32_t WallClock::SystemUtcOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int32_t>(local.tm_gmtoff);
}

double WallClock::UnixNow() const {
    const double shift = static_cast<double>(whole_) + fraction_;
    return frozen_ ? shift : SystemNow() + shift;
}

int64_t WallClock::UnixSeconds() const {
    // With whole_ at 59, a fraction of 0.9999999 counts as second 60.
    if (frozen_) return whole_ + static_cast<int64_t>(std::floor(fraction_ + 1e-6));
    // Held inside int64 whatever the shift: a cast from out of range is undefined.
    return static_cast<int64_t>(std::clamp(std::floor(UnixNow() + 1e-6), -9e18, 9e18));
}

void WallClock::Set(double unixSeconds) {
    whole_ = 0;
    // A running clock stores the distance from now, so it keeps ticking after being set.
    fraction_ = frozen_ ? unixSeconds : unixSeconds - SystemNow();
    Normalize();
    ++version_;
}

void WallClock::Advance(double seconds) {
    fraction_ += seconds;
    Normalize();
    ++version_;
}

void WallClock::SetUtcOffset(int32_t seconds) {
    utcOffset_ = seconds;
    ++version_;
}

}  // namespace archipel::engine
