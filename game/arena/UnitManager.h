#pragma once

#include <cstdint>
#include <vector>

#include "core/app/Event.h"
#include "core/configs/DataHolder.h"
#include "game/arena/UnitConfig.h"
#include "game/arena/UnitData.h"

namespace archipel {

// Every army unit of the player; any number per unit kind, each with its own id. The operations
// change state only: prices are paid by their callers (the barrack actions).
class UnitManager : public DataHolder<UnitData, UnitConfig> {
public:
    // The hard currency a resurrect-all costs per dead unit.
    static constexpr double kResurrectAllPricePerUnit = 10.0;

    UnitManager() { useOneInstancePerConfig = false; }

    void Initialize() override;
    // Completes trainings once per second, also for time that passed while the game was closed.
    void OnInitializationComplete() override;
    // A new unit starts with its kind's stats.
    UnitData* CreateData(uint64_t tplID, bool addToDatas) override;
    // Adds a unit of the kind in training for `trainingSeconds` (trained at once for 0 or less);
    // nothing for an unknown kind.
    UnitData* TrainNewUnit(uint64_t unitTplID, int trainingSeconds);

    // Each returns false, changing nothing, for an unknown unit.
    bool SkipTraining(uint64_t unitID);
    bool Resurrect(uint64_t unitID);
    // Raises one status change (id 0) for all; nothing when no unit is dead.
    void ResurrectAll();
    // Damage and health grow by a fifth (rounded, halves to even), the level by one.
    bool Upgrade(uint64_t unitID);
    // Ends every training whose end has come.
    void CheckTrainings();

    // In the collection's order.
    std::vector<UnitData*> TrainedUnits();
    std::vector<UnitData*> ReadyUnits();
    int32_t DeadTrainedCount() const;
    // 10 hard currency per dead trained unit.
    double ResurrectAllPrice() const;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
