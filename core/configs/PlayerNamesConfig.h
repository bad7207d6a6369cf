#pragma once

#include <string>
#include <vector>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// The names a new player's display name is drawn from.
class PlayerNamesConfig : public ConfigOf<PlayerNamesConfig> {
public:
    std::vector<std::string> Names;

    template <class V>
    void Fields(V& v) {
        v("Names", Names);
    }
};

}  // namespace archipel
