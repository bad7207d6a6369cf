#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/configs/BaseData.h"
#include "core/items/ItemAmountList.h"
#include "game/generators/BarrackSlots.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/UpgradableStat.h"

namespace archipel {

class ItemConfig;
class UnitData;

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
    int64_t motivationEndTimestamp = 0;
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

    // Unix time is before the motivation's end.
    bool IsMotivationActive() const;
    // Seconds left in the current cycle.
    float RemaningProductinTime() const;
    // Units waiting / capacity.
    float CapacityProgress() const;
    double TotalProductionPerCycle() const { return ProductionPerCycle.Value(); }
    bool IsOverCapacity() const { return producedAmount >= Capacity.Value(); }
    // Every input of the current cycle has been pulled and there is room for the output.
    bool CanConvert() const;
    // Whole workers that may still leave.
    int32_t FreeWorkersCount() const;
    bool HasFreeWorkers() const { return WorkerCount.Value() > static_cast<double>(UsedWorkers); }
    // A converter pulls what its current cycle still lacks out of the player's inventory.
    void TryAddRequiredItems();
    // Buys one level of one of this building's figures with the player's inventory.
    ActionResult UpgradeStat(UpgradableStat& stat);
    // The distinct currencies of the six figures' next upgrades, in figure order.
    std::vector<const ItemConfig*> GetStatUpgradeItems() const;
    std::string GetIcon(int32_t iconLevel) const;
    std::string GetCurrentIcon() const { return GetIcon(level); }

    // Barracks: the unit whose training ends last, the dead units and the units ready to fight.
    UnitData* GetCurrentlyTrainedUnit() const;
    int32_t GetDeadUnitCount() const;
    int32_t GetReadyUnitCount() const;

    // Links the figures to the definition's and fills the barrack's slots.
    void OnDataLoaded() override;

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
