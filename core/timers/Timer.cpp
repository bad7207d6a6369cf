/*
 * Answers questions about one countdown from its end stamp alone, so moving timestampEnd changes
 * every result at once and nothing needs refreshing.
 */
#include "core/timers/Timer.h"

#include <fmt/format.h>

#include "core/common/IntExtensions.h"
#include "core/timers/Epoch.h"

namespace archipel {

int64_t Timer::Duration() const {
    return Epoch::Duration(timestampEnd);
}

bool Timer::HasEnded() const {
    return Epoch::HasEnded(timestampEnd);
}

std::string Timer::ToSeconds() const {
    return fmt::format("{}s", Duration());
}

std::string Timer::ToString() const {
    return IntExtensions::Time(Duration(), false);
}

}  // namespace archipel
