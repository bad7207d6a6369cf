#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace archipel::engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The engine log. It keeps the most recent lines for the console and the debug panel, and passes
// every line to an optional sink (stderr on the desktop, a file, a test capture).
class EngineLog {
public:
    static constexpr size_t kKeptLines = 2000;

    static void Write(LogLevel level, std::string text);
    static void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

    // The last `count` lines, oldest first.
    static std::vector<LogLine> Last(size_t count);
    static void Clear();
    static void SetSink(std::function<void(const LogLine&)> sink);

private:
    static std::mutex& Mutex();
};

}  // namespace archipel::engine
