#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// A list of names, such as the arena opponents'.
class NameListConfig : public ConfigOf<NameListConfig> {
public:
    std::vector<std::string> names;
    std::string input;

    // Authoring aid: replaces the names with the non-empty lines of `input`.
    void Generate();
    std::optional<std::string> GetRandom() const;

    template <class V>
    void Fields(V& v) {
        v("names", names);
        v("input", input);
    }
};

}  // namespace archipel
