/*
 * Stores recent log lines and forwards each new one to the sink. One mutex guards both, so it must
 * be held around Lines and Sink. They are function-local statics, built on first use, so logging
 * also works during static initialisation.
 */
#include "engine/Log.h"

namespace archipel::engine {
namespace {
std::deque<LogLine>& Lines() {
    static std::deque<LogLine> lines;
    return lines;
}
std::function<void(const LogLine&)>& Sink() {
    static std::function<void(const LogLine&)> sink;
    return sink;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumeration.
    return "info";
}

std::mutex& EngineLog::Mutex() {
    static std::mutex mutex;
    return mutex;
}

void EngineLog::Write(LogLevel level, std::string text) {
    std::function<void(const LogLine&)> sink;
    LogLine line{level, std::move(text)};
    {
        std::lock_guard lock(Mutex());
        auto& lines = Lines();
        lines.push_back(line);
        if (lines.size() > kKeptLines) lines.pop_front();
        sink = Sink();
    }
    // Runs after the lock is released: the mutex is not recursive, so a sink that logs would
    // otherwise deadlock. Several threads may be in the sink at once.
    if (sink) sink(line);
}

std::vector<LogLine> EngineLog::Last(size_t count) {
    std::lock_guard lock(Mutex());
    const auto& lines = Lines();
    // The clamp keeps the start iterator from falling before begin.
    count = std::min(count, lines.size());
    return {lines.end() - static_cast<std::ptrdiff_t>(count), lines.end()};
}

void EngineLog::Clear() {
    std::lock_guard lock(Mutex());
    Lines().clear();
}

void EngineLog::SetSink(std::function<void(const LogLine&)> sink) {
    std::lock_guard lock(Mutex());
    Sink() = std::move(sink);
}

}  // namespace archipel::engine
