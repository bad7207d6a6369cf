#include "core/timers/Epoch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app/App.h"
#include "engine/Engine.h"

namespace archipel {

int32_t Epoch::cachedTimestamp = 0;
double Epoch::lastRealTime = -1.0;
int32_t Epoch::cachedGlobalResetTimestamp = 0;
uint64_t Epoch::cachedClockVersion_ = 0;

namespace {
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
int32_t ClampDuration(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, Epoch::kMaxDuration));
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

int32_t Epoch::Timestamp() {
    auto& engine = engine::Engine::Current();
    const double realTime = engine.Time().realTime;
    const uint64_t version = engine.Clock().Version();
    // A clock moved by hand (tests, the console) is seen at once, not at the next frame.
    if (std::abs(realTime - lastRealTime) > 0.016 || version != cachedClockVersion_ || lastRealTime < 0) {
        lastRealTime = realTime;
        cachedClockVersion_ = version;
        cachedTimestamp = ClampToInt32(engine.Clock().UnixSeconds() - START_DATE);
    }
    return cachedTimestamp;
}

bool Epoch::HasEnded(int32_t timestamp) {
    return Timestamp() >= timestamp;
}

bool Epoch::HasEnded(int32_t start, int32_t duration) {
    return HasEnded(ClampToInt32(static_cast<int64_t>(start) + duration));
}

int32_t Epoch::Duration(int32_t timestamp) {
    return ClampDuration(static_cast<int64_t>(timestamp) - Timestamp());
}

int32_t Epoch::Duration(int32_t start, int32_t end) {
    return ClampDuration(static_cast<int64_t>(end) - start);
}

int32_t Epoch::Elapsed(int32_t timestamp) {
    return ClampDuration(static_cast<int64_t>(Timestamp()) - timestamp);
}

int32_t Epoch::TimestampFromDuration(int32_t seconds) {
    return ClampToInt32(static_cast<int64_t>(Timestamp()) + seconds);
}

int32_t Epoch::TimestampFromDuration(int32_t seconds, int32_t customStart) {
    return ClampToInt32(static_cast<int64_t>(customStart) + seconds);
}

int32_t Epoch::GlobalResetTimestamp() {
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
    cachedGlobalResetTimestamp = ClampToInt32(now + (candidate - localNow));
    return cachedGlobalResetTimestamp;
}

void Epoch::ForceUpdateGlobalResetTime() {
    cachedGlobalResetTimestamp = 0;
    GlobalResetTimestamp();
}

}  // namespace archipel
