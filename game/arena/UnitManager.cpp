/*
 * Creates, trains, revives and upgrades the player's army units and lists or counts them by state.
 * The operations write the unit's record first and raise OnUnitStatusChanged afterwards, so
 * listeners already see the new state. A training is only an end time in the record: the check
 * that runs once per second compares it with the clock and sets it to 0, which means trained.
 * Analytics name the unit's kind by its title and are left out when the kind has no config.
 */
#include "game/arena/UnitManager.h"

#include <cmath>

#include "core/app/Events.h"
#include "core/timers/Epoch.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

void UnitManager::Initialize() {
    useOneInstancePerConfig = false;
    DataHolder::Initialize();
}

void UnitManager::OnInitializationComplete() {
    // Without the clear, a second call would leave two subscriptions and run the check twice every
    // second.
    subscriptions_.Clear();
    subscriptions_.Add(Events::OnEverySecond, [this] { CheckTrainings(); });
}

UnitData* UnitManager::CreateData(uint64_t tplID, bool addToDatas) {
    UnitData* data = DataHolder::CreateData(tplID, addToDatas);
    if (auto* config = data->Config()) data->stats = config->stats;
    return data;
}

UnitData* UnitManager::TrainNewUnit(uint64_t unitTplID, int trainingSeconds) {
    const UnitConfig* config = GetConfig(unitTplID);
    if (!config) return nullptr;
    UnitData* unit = CreateData(unitTplID, true);
    // 0 is the mark for trained, so CheckTrainings skips a unit that needs no training time.
    unit->trainEndTimestamp = trainingSeconds <= 0 ? 0 : Epoch::TimestampFromDuration(trainingSeconds);
    Events::OnUnitStatusChanged.Raise(unit->ID());
    AnalConsts::UnitTrained(config->title);
    return unit;
}

bool UnitManager::SkipTraining(uint64_t unitID) {
    UnitData* unit = GetData(unitID);
    if (!unit) return false;
    unit->trainEndTimestamp = 0;
    Events::OnUnitStatusChanged.Raise(unitID);
    return true;
}

bool UnitManager::Resurrect(uint64_t unitID) {
    UnitData* unit = GetData(unitID);
    if (!unit) return false;
    unit->isDead = false;
    Events::OnUnitStatusChanged.Raise(unitID);
    if (const auto* config = unit->Config()) AnalConsts::UnitResurrected(config->title);
    return true;
}

void UnitManager::ResurrectAll() {
    std::vector<UnitData*> dead;
    for (auto& [id, unit] : datas)
        if (unit.isDead) dead.push_back(&unit);
    if (dead.empty()) return;
    for (UnitData* unit : dead) {
        unit->isDead = false;
        if (const auto* config = unit->Config()) AnalConsts::UnitResurrected(config->title);
    }
    // Raised after the loop, so that listeners see all the revived units at once.
    Events::OnUnitStatusChanged.Raise(0);
}

bool UnitManager::Upgrade(uint64_t unitID) {
    UnitData* unit = GetData(unitID);
    if (!unit) return false;
    // Rounded in single precision, halves to even: 2.5 -> 2, 7.5 -> 8.
    unit->stats.damage += std::nearbyint(unit->stats.damage / 5.f);
    // The gain is a fifth of the current value, so upgrades compound: health 100 becomes 120, then
    // 144, then 173 (28.8 rounds to 29). A value of 2.5 or less gains nothing, since 0.5 rounds to
    // 0.
    unit->stats.health += std::nearbyint(unit->stats.health / 5.f);
    ++unit->level;
    Events::OnUnitStatusChanged.Raise(unitID);
    if (const auto* config = unit->Config()) AnalConsts::UnitUpgraded(config->title, unit->level);
    return true;
}

void UnitManager::CheckTrainings() {
    // Ids are gathered first because a listener may add or remove units, which must not happen
    // while `datas` is being walked.
    std::vector<uint64_t> completed;
    for (auto& [id, unit] : datas)
        if (unit.trainEndTimestamp > 0 && Epoch::HasEnded(unit.trainEndTimestamp)) completed.push_back(id);
    for (uint64_t id : completed) {
        // A listener of an earlier completion may have removed the unit.
        if (UnitData* unit = GetData(id)) {
            unit->trainEndTimestamp = 0;
            Events::OnUnitStatusChanged.Raise(id);
        }
    }
}

std::vector<UnitData*> UnitManager::TrainedUnits() {
    std::vector<UnitData*> out;
    for (auto& [id, unit] : datas)
        if (unit.IsTrained()) out.push_back(&unit);
    return out;
}

std::vector<UnitData*> UnitManager::ReadyUnits() {
    std::vector<UnitData*> out;
    for (auto& [id, unit] : datas)
        if (unit.IsReady()) out.push_back(&unit);
    return out;
}

int32_t UnitManager::DeadTrainedCount() const {
    int32_t count = 0;
    for (const auto& [id, unit] : datas)
        if (unit.IsTrained() && unit.isDead) ++count;
    return count;
}

double UnitManager::ResurrectAllPrice() const {
    return kResurrectAllPricePerUnit * DeadTrainedCount();
}

}  // namespace archipel
