#pragma once

#include <cstdint>
#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

enum class ChestType : int32_t { Worker = 0, Manager = 1 };

// A loot box kind: free on a timer, with a key or for a price.
class ChestConfig : public ConfigOf<ChestConfig> {
public:
    // Translation key; also the analytics name.
    std::string title;
    bool canBeFree = true;
    int32_t freeEveryHours = 6;
    ChestType type = ChestType::Worker;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("canBeFree", canBeFree);
        v("freeEveryHours", freeEveryHours);
        v("type", type);
    }
};

}  // namespace archipel
