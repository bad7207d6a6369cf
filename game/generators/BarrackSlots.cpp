/*
 * Keeps which unit stands in which barrack slot and trains new units into empty slots. The slots
 * hold only unit ids, so each read goes through the player's unit manager, and without a player no
 * unit is found. Generator calls Set when its data has loaded; until then training is refused,
 * because the slot count, unit kind and prices come from the owner's definition.
 */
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
    // An existing entry is left as it is: a loaded slot holding unit 7 keeps it, and only missing
    // indices get 0.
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
        // An id the unit manager cannot resolve is left out, so the result may be shorter than the
        // number of filled slots.
        if (UnitData* unit = App::Player->units.GetData(unitID)) out.push_back(unit);
    }
    return out;
}

ActionResult BarrackSlots::TrainNewUnit(int32_t slotIndex, bool pay, bool instant) {
    if (auto it = units.find(slotIndex); it != units.end() && it->second != 0) {
        Log::Msg("Unit already assigned!");
        return ActionResult::Refused("slot " + std::to_string(slotIndex) + " already holds a unit");
    }
    const GeneratorConfig* config = generator ? generator->Config() : nullptr;
    // Everything is checked before paying, so that a slot the barrack does not have, or a unit
    // kind the content lacks, costs nothing.
    if (!config || !App::Player ||
        slotIndex < 0 || slotIndex >= static_cast<int32_t>(config->barrackSlotConfigs.size())) {
        Log::Wrn("Missing slot config");
        return ActionResult::Refused("the barrack has no slot " + std::to_string(slotIndex));
    }
    UnitManager& unitManager = App::Player->units;
    if (!unitManager.GetConfig(config->producedUnit.id)) {
        Log::Wrn("Missing unit config");
        return ActionResult::Refused("the barrack trains no known unit kind");
    }
    if (pay) {
        // The list spend pays what it can; only a price held in full is taken.
        Inventory& inventory = App::Player->inventory;
        if (!inventory.HasEnough(config->trainPrice)) {
            Log::Msg("Not enough currency");
            return ActionResult::Refused("not enough currency for the training price");
        }
        inventory.Spend(config->trainPrice);
    }
    UnitData* unit = unitManager.TrainNewUnit(config->producedUnit.id, instant ? 0 : config->trainingTimeInSeconds);
    if (!unit) return ActionResult::Refused("no unit was trained");
    const uint64_t unitID = unit->ID();
    // Stored before the event is raised, so a listener that reads the slot already finds the new
    // unit. The index operator also creates the entry when the map had none for a valid slot.
    units[slotIndex] = unitID;
    Events::OnUnitStatusChanged.Raise(unitID);
    return ActionResult::Done();
}

}  // namespace archipel
