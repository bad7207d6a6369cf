#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"

namespace archipel::engine {

// Counts live instances, so a test sees when a frame's locals are destroyed.
class Alive {
public:
    explicit Alive(int& count) : count_(&count) { ++*count_; }
    Alive(const Alive& other) : count_(other.count_) { ++*count_; }
    Alive& operator=(const Alive&) = delete;
    ~Alive() { --*count_; }

private:
    int* count_;
};

// The error lines of the engine log, oldest first.
inline std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const LogLine& line : EngineLog::Last(EngineLog::kKeptLines)) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

}  // namespace archipel::engine
