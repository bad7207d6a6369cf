#include "game/generators/BarrackSlots.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/save/Player.h"
#include "game/arena/UnitData.h"
#include "game/arena/UnitManager.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"

namespace archipel {

void BarrackSlots::Set(Generator* owner) {
    generator = owner;
    const GeneratorConfig* config = owner ? owner->Config() : nullptr;
    if (!config) return;
    const auto count = static_cast<int32_t>(config->barrackSlotConfigs.size());
    for (int32_t i = 0; i < count; ++i) units.try_emplace(i, 0);
}

UnitData* BarrackSlots::GetUnit(int32_t slotIndex) const {
    auto it = units.find(slotIndex);
    if (it == units.end() || it->second == 0 || !App::Player) return nullptr;
    return App::Player->units.GetData(it->second);
}

std::vector<UnitData*> BarrackSlots::GetAllUnits() const {
    std::vector<UnitData*> out;
    if (!App::Player) return out;
    for (const auto& [index, unitID] : units) {
        if (unitID == 0) continue;
        if (UnitData* unit = App::Player->units.GetData(unitID)) out.push_back(unit);
    }
    return out;
}

void BarrackSlots::TrainNewUnit(int32_t slotIndex, bool pay, bool instant) {
    if (auto it = units.find(slotIndex); it != units.end() && it->second != 0) {
        Log::Msg("Unit already assigned!");
        return;
    }
    const GeneratorConfig* config = generator ? generator->Config() : nullptr;
    if (!config || !App::Player) {
        Log::Wrn("Missing slot config");
        return;
    }
    // Checked before paying, so that a slot the barrack does not have costs nothing.
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(config->barrackSlotConfigs.size())) {
        Log::Wrn("Missing slot config");
        return;
    }
    if (pay) {
        // The list spend pays what it can; only a price held in full is taken.
        Inventory& inventory = App::Player->inventory;
        if (!inventory.HasEnough(config->trainPrice)) {
            Log::Msg("Not enough currency");
            return;
        }
        inventory.Spend(config->trainPrice);
    }
    UnitData* unit =
        App::Player->units.TrainNewUnit(config->producedUnit.id, instant ? 0 : config->trainingTimeInSeconds);
    if (!unit) return;
    const uint64_t unitID = unit->ID();
    units[slotIndex] = unitID;
    Events::OnUnitStatusChanged.Raise(unitID);
}

}  // namespace archipel
