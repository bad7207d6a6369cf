#pragma once

namespace archipel {

// One operation per reported game event; each assembles its parameters and sends them.
class AnalConsts {
public:
    // "Timer" with the minutes since the application started, rounded and clamped to 1..60.
    static void LogTimeInMinutes();
};

}  // namespace archipel
