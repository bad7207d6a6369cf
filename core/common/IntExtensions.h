#pragma once

#include <cstdint>
#include <string>

namespace archipel {

// Compact clock texts for times left ("01h:05m:00s") and inclusive range checks on whole numbers.
// Negative seconds read as zero seconds.
struct IntExtensions {
    // Shared buffer reused by every time text (main thread only).
    static std::string SB;

    // Days, hours and minutes appear only when above 0 (minutes also when includeMinutes); the
    // seconds always: 65 -> "01m:05s", 90061 -> "01d:01h:01m:01s".
    static std::string Time(int seconds, bool includeMinutes);
    static std::string Time(int64_t seconds, bool includeMinutes);
    // The same parts without unit letters: 65 -> "01:05".
    static std::string TimeNoSigns(int seconds, bool includeMinutes);
    static std::string TimeNoSigns(int64_t seconds, bool includeMinutes);
    // Rounded to whole milliseconds; the seconds carry the millisecond count when it is not 0:
    // 5 -> "5s", 5.25 -> "5.250s", 65.5 -> "01m:5.500s".
    static std::string Time(double seconds, bool includeMinutes);

    static bool IsInRange(int value, int minimum, int maximum) {
        return value >= minimum && value <= maximum;
    }
};

}  // namespace archipel
