#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "game/arena/UnitConfig.h"
#include "game/arena/UnitStats.h"

namespace archipel {

// One army unit.
class UnitData : public BaseDataOf<UnitConfig> {
public:
    // Killed in the arena and not yet resurrected.
    bool isDead = false;
    // Unix seconds at which training ends; 0 means trained.
    int64_t trainEndTimestamp = 0;
    // The unit's own stats: the kind's at creation, raised by upgrades.
    UnitStats stats;
    // Upgrades bought.
    int32_t level = 0;
    // Not part of the save file; nothing reads it.
    bool isSpawned = false;

    template <class V>
    void Fields(V& v) {
        v("isDead", isDead);
        v("trainEndTimestamp", trainEndTimestamp);
        v("stats", stats);
        v("level", level);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
