/*
 * Answers questions about one building's saved state and changes it: cycle time, stock, workers,
 * converter inputs, upgrades and barrack units. The six figures, such as Capacity, are linked to
 * the building kind's definition in OnDataLoaded. GeneratorComponent drives the cycle from its
 * Tick, calling TryAddRequiredItems first and CanConvert later. Pulled inputs and bought upgrades
 * are announced through Events.
 */
#include "game/generators/Generator.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/Finite.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "game/arena/UnitData.h"

namespace archipel {

namespace {
int32_t SlotCount(const GeneratorConfig* config) {
    return config ? static_cast<int32_t>(config->barrackSlotConfigs.size()) : 0;
}
}  // namespace

bool Generator::IsMotivationActive() const {
    return Epoch::IsRunning(motivationEndTimestamp);
}

float Generator::RemaningProductinTime() const {
    return static_cast<float>(ProductionTime.Value()) - productionTimer;
}

// With 30 units waiting and a capacity of 120 this is 0.25. It is not clamped, so stock above
// capacity gives more than 1.
float Generator::CapacityProgress() const {
    return Finite::Float(producedAmount) / static_cast<float>(Capacity.Value());
}

// Only checks and pulls nothing: the inputs must already be in the building's own inventory, not
// the player's.
bool Generator::CanConvert() const {
    if (const GeneratorConfig* config = Config()) {
        for (const auto& required : config->requiredItems.items)
            if (inventory.GetAmount(required.itemID) < required.amount) return false;
    }
    return !IsOverCapacity();
}

// The figure is cut to whole workers before the subtraction: 3.7 with 1 out leaves 2.
int32_t Generator::FreeWorkersCount() const {
    return static_cast<int32_t>(WorkerCount.Value()) - UsedWorkers;
}

// Asks only for the shortfall, and takes part of it when the player has less. If a cycle needs 5
// and the building holds 2, it asks for 3; a player with 1 gives that 1, and the next call asks
// for 2.
void Generator::TryAddRequiredItems() {
    const GeneratorConfig* config = Config();
    if (!config || !config->IsConverter() || !App::Player) return;

    std::vector<ItemAmount> missing;
    for (const auto& required : config->requiredItems.items) {
        const double held = inventory.GetAmount(required.itemID);
        if (held < required.amount) missing.emplace_back(required.itemID, required.amount - held);
    }
    if (missing.empty()) return;

    Inventory& player = App::Player->inventory;
    int transfers = 0;
    for (const auto& entry : missing) {
        const double amount = std::min(player.GetAmount(entry.itemID), entry.amount);
        if (!(amount > 0.0)) continue;
        // Only what the inventory actually gave up reaches the building.
        if (!player.Spend(entry.itemID, amount)) continue;
        inventory.Add({entry.itemID, amount});
        ++transfers;
    }
    // One event covers all items moved, and none is raised when nothing moved, which matters
    // because a converter's Tick calls this repeatedly.
    if (transfers > 0) Events::OnGeneratorInventoryChanged.Raise(*this);
}

ActionResult Generator::UpgradeStat(UpgradableStat& stat) {
    auto upgraded = stat.Upgrade(false, true);
    if (upgraded) Events::OnGeneratorChanged.Raise(*this);
    return upgraded;
}

std::vector<const ItemConfig*> Generator::GetStatUpgradeItems() const {
    std::vector<const ItemConfig*> out;
    for (const UpgradableStat* stat :
         {&ProductionPerCycle, &ProductionTime, &Capacity, &WorkerCount, &WorkerSpeed, &WorkerSentRate}) {
        const ItemConfig* currency = stat->UpgradePrice().currency.Get();
        if (!currency) continue;
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [currency](const ItemConfig* c) { return c->id == currency->id; });
        if (!seen) out.push_back(currency);
    }
    return out;
}

std::string Generator::GetIcon(int32_t iconLevel) const {
    const GeneratorConfig* config = Config();
    return config ? config->GetIcon(iconLevel) : std::string();
}

UnitData* Generator::GetCurrentlyTrainedUnit() const {
    UnitData* latest = nullptr;
    const int32_t count = SlotCount(Config());
    for (int32_t i = 0; i < count; ++i) {
        UnitData* unit = barracks.GetUnit(i);
        if (!unit || !Epoch::IsSet(unit->trainEndTimestamp)) continue;
        // Strictly greater: a tie keeps the earlier slot.
        if (!latest || unit->trainEndTimestamp > latest->trainEndTimestamp) latest = unit;
    }
    return latest;
}

int32_t Generator::GetDeadUnitCount() const {
    int32_t dead = 0;
    const int32_t count = SlotCount(Config());
    for (int32_t i = 0; i < count; ++i)
        if (UnitData* unit = barracks.GetUnit(i); unit && unit->isDead) ++dead;
    return dead;
}

// A living unit counts only once its end timestamp is 0. The clock is not consulted, so a unit
// whose time has passed but whose timestamp still stands is not ready.
int32_t Generator::GetReadyUnitCount() const {
    int32_t ready = 0;
    const int32_t count = SlotCount(Config());
    for (int32_t i = 0; i < count; ++i)
        if (UnitData* unit = barracks.GetUnit(i); unit && !unit->isDead && unit->trainEndTimestamp == 0)
            ++ready;
    return ready;
}

void Generator::OnDataLoaded() {
    BaseDataOf<GeneratorConfig>::OnDataLoaded();
    if (const GeneratorConfig* config = Config()) {
        ProductionPerCycle.SetConfig(&config->ProductionPerCycle);
        ProductionTime.SetConfig(&config->ProductionTime);
        Capacity.SetConfig(&config->Capacity);
        WorkerCount.SetConfig(&config->WorkerCount);
        WorkerSpeed.SetConfig(&config->WorkerSpeed);
        WorkerSentRate.SetConfig(&config->WorkerSentRate);
    }
    // The slots keep a raw pointer to this record, so the record must stay at its address, or Set
    // must be called again.
    barracks.Set(this);
}

}  // namespace archipel
