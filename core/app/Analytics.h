#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace archipel {

// The thin wrapper around the analytics service: events are sent only once it is initialised.
class Analytics {
public:
    static inline bool isInitialized = false;

    static void Initialize();
    static bool IsInitialized() { return isInitialized; }
    static void Log(const std::string& name, const nlohmann::ordered_json& parameters);
};

}  // namespace archipel
