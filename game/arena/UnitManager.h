#pragma once

#include <cstdint>

#include "core/configs/DataHolder.h"
#include "game/arena/UnitConfig.h"
#include "game/arena/UnitData.h"

namespace archipel {

// Every army unit of the player; any number per unit kind, each with its own id.
class UnitManager : public DataHolder<UnitData, UnitConfig> {
public:
    UnitManager() { useOneInstancePerConfig = false; }

    void Initialize() override;
    // A new unit starts with its kind's stats.
    UnitData* CreateData(uint64_t tplID, bool addToDatas) override;
    // Adds a unit of the kind in training for `trainingSeconds` (trained at once for 0 or less);
    // nothing for an unknown kind.
    UnitData* TrainNewUnit(uint64_t unitTplID, int trainingSeconds);
};

}  // namespace archipel
