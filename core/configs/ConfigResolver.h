#pragma once

#include <string_view>
#include <vector>

#include "core/configs/MasterConfig.h"

namespace archipel {

// Finds the configuration a typed word names: its id, its content name, or — ignoring letter case
// and blanks — its name or title ("berryfarm", "Berry Farm"). The console's commands and the window
// buttons read their arguments through it, so both understand the same words. Refusals throw
// ArgumentError with a message that names the word.
class ConfigResolver {
public:
    using Accept = bool (*)(const ScriptableConfig&);

    explicit ConfigResolver(const MasterConfig* registry = MasterConfig::Current()) : registry_(registry) {}

    // The configuration `text` names among those `accept` takes (any when null). An exact id or
    // name of another kind is refused as "'game' is a GameConfig, not an item"; `noun`
    // names what was wanted.
    ScriptableConfig& Resolve(std::string_view text, std::string_view noun = "configuration",
                              Accept accept = nullptr) const;
    // The same without refusing: nothing when `text` names no accepted configuration, or more
    // than one by a loose match.
    ScriptableConfig* Find(std::string_view text, Accept accept = nullptr) const;

    template <class T>
    T& Resolve(std::string_view text, std::string_view noun) const {
        return static_cast<T&>(Resolve(text, noun, &IsA<T>));
    }
    template <class T>
    T* Find(std::string_view text) const {
        return static_cast<T*>(Find(text, &IsA<T>));
    }

    // Lower case without blanks: the form loose matches compare.
    static std::string Squash(std::string_view text);

private:
    template <class T>
    static bool IsA(const ScriptableConfig& config) {
        return dynamic_cast<const T*>(&config) != nullptr;
    }
    // By id or content name, of any kind.
    ScriptableConfig* FindExact(std::string_view text) const;
    // By squashed name or title among the accepted kinds.
    std::vector<ScriptableConfig*> FindLoose(std::string_view text, Accept accept) const;

    const MasterConfig* registry_;
};

}  // namespace archipel
