#include "core/timers/Epoch.h"

#include <algorithm>
#include <cmath>

#include "core/app/App.h"
#include "engine/Engine.h"

namespace archipel {

int64_t Epoch::cachedTimestamp = 0;
double Epoch::lastRealTime = -1.0;
int64_t Epoch::cachedGlobalResetTimestamp = 0;
uint64_t Epoch::cachedClockVersion_ = 0;

namespace {
// Saved stamps can hold any 64-bit value; sums and differences are taken within the clock's
// range so they can never overflow.
int64_t ClampStamp(int64_t value) {
    return std::clamp<int64_t>(value, -Epoch::kMaxUnix - Epoch::kMaxDuration,
                               Epoch::kMaxUnix + Epoch::kMaxDuration);
}
int64_t ClampDuration(int64_t value) {
    return std::clamp<int64_t>(value, 0, Epoch::kMaxDuration);
}

const bool epochRegistered = [] {
    engine::Engine::AddStaticReset([] { Epoch::ResetCache(); });
    return true;
}();
}  // namespace

void Epoch::ResetCache() {
    (void)epochRegistered;
    cachedTimestamp = 0;
    lastRealTime = -1.0;
    cachedGlobalResetTimestamp = 0;
    cachedClockVersion_ = 0;
}

int64_t Epoch::Timestamp() {
    auto& engine = engine::Engine::Current();
    const double realTime = engine.Time().realTime;
    const uint64_t version = engine.Clock().Version();
    // A clock moved by hand (tests, the console) is seen at once, not at the next frame.
    if (std::abs(realTime - lastRealTime) > 0.016 || version != cachedClockVersion_ || lastRealTime < 0) {
        lastRealTime = realTime;
        cachedClockVersion_ = version;
        cachedTimestamp = std::clamp<int64_t>(engine.Clock().UnixSeconds() - START_DATE, -kMaxUnix, kMaxUnix);
    }
    return cachedTimestamp;
}

bool Epoch::HasEnded(int64_t timestamp) {
    return Timestamp() >= timestamp;
}

bool Epoch::HasEnded(int64_t start, int64_t duration) {
    return HasEnded(ClampStamp(start) + ClampStamp(duration));
}

int64_t Epoch::Duration(int64_t timestamp) {
    return ClampDuration(ClampStamp(timestamp) - Timestamp());
}

int64_t Epoch::Duration(int64_t start, int64_t end) {
    return ClampDuration(ClampStamp(end) - ClampStamp(start));
}

int64_t Epoch::Elapsed(int64_t timestamp) {
    return ClampDuration(Timestamp() - ClampStamp(timestamp));
}

namespace {
// 0 is the "never started" stamp of saved countdowns: an end that would fall on it (a clock just
// before 1970) is taken one second later, so the countdown is not mistaken for one never begun.
int64_t NotUnset(int64_t end) {
    return end == 0 ? 1 : end;
}
}  // namespace

int64_t Epoch::TimestampFromDuration(int64_t seconds) {
    return NotUnset(Timestamp() + ClampStamp(seconds));
}

int64_t Epoch::TimestampFromDuration(int64_t seconds, int64_t customStart) {
    return NotUnset(ClampStamp(customStart) + ClampStamp(seconds));
}

int64_t Epoch::GlobalResetTimestamp() {
    if (!HasEnded(cachedGlobalResetTimestamp)) return cachedGlobalResetTimestamp;

    const int64_t offset = static_cast<int64_t>(App::GlobalRestTimestampOffset()) + 14400;
    const int64_t now = Timestamp();
    const int64_t localNow = now + engine::Engine::Current().Clock().UtcOffset();
    const int64_t secondsIntoDay = ((localNow % 86400) + 86400) % 86400;
    const int64_t localMidnight = localNow - secondsIntoDay;
    const int64_t hour = secondsIntoDay / 3600;

    int64_t candidate = localMidnight + 86400 + offset;
    // Whole hours are compared: minutes are not looked at.
    if (hour * 3600 < offset) candidate = localMidnight + offset;
    cachedGlobalResetTimestamp = now + (candidate - localNow);
    return cachedGlobalResetTimestamp;
}

void Epoch::ForceUpdateGlobalResetTime() {
    cachedGlobalResetTimestamp = 0;
    GlobalResetTimestamp();
}

}  // namespace archipel
