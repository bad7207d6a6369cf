#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "core/items/ItemAmountList.h"
#include "game/generators/BarrackSlots.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/UpgradableStat.h"

namespace archipel {

// The saved state of one placed building.
class Generator : public BaseDataOf<GeneratorConfig> {
public:
    // Selects the icon.
    int32_t level = 1;
    bool isBought = false;
    // Seconds elapsed in the current cycle.
    float productionTimer = 0.0f;
    // Produced units waiting for workers.
    double producedAmount = 0.0;
    // The building slot it occupies.
    int32_t levelSlotIndex = 0;
    // The island it was bought on.
    uint64_t mapID = 0;
    // Unix seconds at which motivation ends.
    int32_t motivationEndTimestamp = 0;
    // Inputs already pulled into a converter for the current cycle.
    ItemAmountList inventory;
    UpgradableStat ProductionPerCycle;
    UpgradableStat ProductionTime;
    UpgradableStat Capacity;
    UpgradableStat WorkerCount;
    UpgradableStat WorkerSpeed;
    UpgradableStat WorkerSentRate;
    BarrackSlots barracks;
    // Production and dispatch stopped by the player.
    bool IsPaused = false;
    // Workers currently out; restarts at 0 every run.
    int32_t UsedWorkers = 0;

    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("isBought", isBought);
        v("productionTimer", productionTimer);
        v("producedAmount", producedAmount);
        v("levelSlotIndex", levelSlotIndex);
        v("mapID", mapID);
        v("motivationEndTimestamp", motivationEndTimestamp);
        v("inventory", inventory);
        v("ProductionPerCycle", ProductionPerCycle);
        v("ProductionTime", ProductionTime);
        v("Capacity", Capacity);
        v("WorkerCount", WorkerCount);
        v("WorkerSpeed", WorkerSpeed);
        v("WorkerSentRate", WorkerSentRate);
        v("barracks", barracks);
        BaseFields(v);
        v("IsPaused", IsPaused);
        BaseProperties(v);
    }
};

}  // namespace archipel
