#pragma once

#include <string>

#include "core/configs/ScriptableConfig.h"
#include "game/arena/UnitStats.h"

namespace archipel {

// A kind of army unit.
class UnitConfig : public ConfigOf<UnitConfig> {
public:
    // Display name; also the analytics name.
    std::string title;
    // The stats of a newly trained unit.
    UnitStats stats;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("stats", stats);
    }
};

}  // namespace archipel
