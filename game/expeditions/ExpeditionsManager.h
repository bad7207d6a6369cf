#pragma once

#include <cstdint>

#include "core/configs/DataHolder.h"
#include "game/expeditions/Expedition.h"
#include "game/expeditions/ExpeditionConfig.h"

namespace archipel {

// One expedition record per expedition configuration, and the dock's progress.
class ExpeditionsManager : public DataHolder<Expedition, ExpeditionConfig> {
public:
    // The expedition a ship is being chosen for; 0 = none.
    uint64_t selectedExpeditionID = 0;
    // Dock level.
    int32_t level = 1;
    // Dock experience toward the next level.
    double experience = 0.0;

    template <class V>
    void Fields(V& v) {
        v("selectedExpeditionID", selectedExpeditionID);
        v("level", level);
        v("experience", experience);
        DataHolder::Fields(v);
    }
};

}  // namespace archipel
