#include "game/arena/UnitManager.h"

#include "core/app/Events.h"
#include "core/timers/Epoch.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

void UnitManager::Initialize() {
    useOneInstancePerConfig = false;
    DataHolder::Initialize();
}

UnitData* UnitManager::CreateData(uint64_t tplID, bool addToDatas) {
    UnitData* data = DataHolder::CreateData(tplID, addToDatas);
    if (auto* config = data->Config()) data->stats = config->stats;
    return data;
}

UnitData* UnitManager::TrainNewUnit(uint64_t unitTplID, int trainingSeconds) {
    const auto* config = GetConfig(unitTplID);
    if (!config) return nullptr;
    UnitData* unit = CreateData(unitTplID, true);
    unit->trainEndTimestamp = trainingSeconds <= 0 ? 0 : Epoch::TimestampFromDuration(trainingSeconds);
    Events::OnUnitStatusChanged.Raise(unit->ID());
    AnalConsts::UnitTrained(config->title);
    return unit;
}

}  // namespace archipel
