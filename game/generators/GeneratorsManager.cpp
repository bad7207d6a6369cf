/*
 * Carries out purchases, sales, pauses and motivations of buildings, and keeps the registries that
 * lead from a record id to its live objects. The actions share one path: find and check, change
 * the record, then raise events to which the GeneratorSlot objects react. Records in `datas` cover
 * every island, so questions about the current one go through `islands` or the registered slots.
 * Each registry is a map of non-owning pointers paired with a vector of ids in registration order,
 * and the two must be changed together.
 */
#include "game/generators/GeneratorsManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/UINotEnoughPopup.h"
#include "game/generators/GeneratorsMainConfig.h"
#include "game/generators/IslandSlots.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

namespace {
const std::string kLog = "[GeneratorsManager] ";

// The entries of a registry in registration order; entries written into the map directly come
// last, by id.
template <class T>
std::vector<std::pair<uint64_t, T*>> InRegistrationOrder(const std::map<uint64_t, T*>& registry,
                                                         const std::vector<uint64_t>& order) {
    // Example: order {7, 3} with map keys 3, 5 and 7 gives 7, 3, 5. Ids in the order that are no
    // longer in the map are skipped.
    std::vector<std::pair<uint64_t, T*>> out;
    out.reserve(registry.size());
    for (uint64_t id : order)
        if (auto it = registry.find(id); it != registry.end()) out.emplace_back(id, it->second);
    // The sizes can be compared because the Add methods never put an id into the order twice. The
    // slow search therefore runs only when the map holds entries the order does not know.
    if (out.size() < registry.size()) {
        for (const auto& [id, object] : registry)
            if (std::find(order.begin(), order.end(), id) == order.end()) out.emplace_back(id, object);
    }
    return out;
}
}  // namespace

void GeneratorsManager::Initialize() {
    useOneInstancePerConfig = false;
    const auto* registry = MasterConfig::Current();
    // May stay null. Motivate then refuses, and GeneratorSlot falls back to its default worker
    // template.
    mainConfig = registry ? registry->Get<GeneratorsMainConfig>() : nullptr;
    if (!mainConfig) Log::Wrn(kLog + "No GeneratorsMainConfig in the content: motivation is unavailable");
    DataHolder::Initialize();
}

uint64_t GeneratorsManager::CurrentMapID() const {
    return islands ? islands->LoadedIsland() : 0;
}

// The currency set on the player takes precedence over the one in the icon settings. The result is
// 0 when neither source is available, and Buy then grants no experience.
uint64_t GeneratorsManager::ExpCurrencyID() {
    if (App::Player && App::Player->playerExperience.expCurrencyID != 0)
        return App::Player->playerExperience.expCurrencyID;
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    return icons ? icons->ExpCurrency.id : 0;
}

// Runs in fixed stages: checks, payment, record, slot, experience, events. A refusal can come only
// from the first two, before any record exists, so a failed purchase leaves no half-made building
// behind.
ActionResult GeneratorsManager::Buy(uint64_t generaTplID, int32_t slotIndex, bool pay) {
    // Everything that can refuse the purchase is checked before anything is paid.
    auto refuse = [](const std::string& reason) {
        Log::Wrn(kLog + reason + ": nothing bought");
        return ActionResult::Refused(reason);
    };
    // An id that is not found and an entry holding a null config are treated alike.
    auto found = configs.find(generaTplID);
    GeneratorConfig* config = found == configs.end() ? nullptr : found->second;
    if (!config) return refuse("unknown building kind " + std::to_string(generaTplID));
    if (!App::Player) return refuse("there is no player");
    if (!config->isUnlocked) return refuse(config->title + " is locked until its research is completed");
    Player& player = *App::Player;
    const uint64_t mapID = CurrentMapID();
    // A nonzero map id proves that `islands` is set, because CurrentMapID returns 0 without it.
    // The later uses of `islands` in this method rest on this check.
    if (mapID == 0 || !islands->SlotBought(mapID, slotIndex))
        return refuse("slot " + std::to_string(slotIndex) + " is not bought on the current island");
    if (const uint64_t standing = islands->SlotBuilding(mapID, slotIndex); standing != 0)
        return refuse("slot " + std::to_string(slotIndex) + " already holds building " +
                      std::to_string(standing));

    // Without `pay` only the price is waived; the checks on kind, unlock and slot above still
    // apply.
    if (pay) {
        // Counted before the new record exists.
        const Price price = config->GetBuyPrice();
        // A free building needs nothing of the inventory, which refuses even a zero spend of a
        // currency it does not hold.
        if (price.amount > 0.0) {
            // Payment is the last step that can refuse, and its own result is passed back to the
            // caller.
            if (auto paid = player.inventory.Pay(price); !paid) {
                UINotEnoughPopup::Show(price);
                return paid;
            }
        }
    }

    Generator& generator = *CreateData(generaTplID, true);
    const uint64_t dataID = generator.ID();
    // Filled in before any unit is trained, so listeners to unit events find a record that already
    // knows its island and slot.
    generator.isBought = true;
    generator.levelSlotIndex = slotIndex;
    generator.mapID = mapID;
    if (!config->isBarrack) {
        // Three units ready for the first workers.
        generator.producedAmount = 3.0;
    } else {
        // A barrack starts with units instead of goods: one at index 0, plus those at 1 and 2 for
        // the player's first barrack ever. The flag on the player keeps the extra two from being
        // given again.
        generator.barracks.TrainNewUnit(0, false, true);
        if (!player.firstBarrackBuilt) {
            player.firstBarrackBuilt = true;
            generator.barracks.TrainNewUnit(1, false, true);
            generator.barracks.TrainNewUnit(2, false, true);
        }
    }
    // Looked up again: listeners of the unit events may have changed the slot list.
    islands->SetSlotBuilding(mapID, slotIndex, dataID, generaTplID);
    // From here on IsNew returns false for this kind, even after the building is sold.
    MarkAsSeen(generaTplID);

    // The experience particles that fly to the top bar are presentation; the experience is
    // granted at once.
    const double experience = NumberUtils::RoundHalfEven(config->experiencePoints, 0);
    if (experience > 0.0) {
        if (const uint64_t expID = ExpCurrencyID())
            player.inventory.AddItem(expID, experience);
        else
            Log::Wrn(kLog + "No experience currency: the building's experience is not granted");
    }

    // Raised last, when slot, starting stock and experience are in place, so listeners see the
    // finished purchase.
    Events::OnGeneratorChanged.Raise(generator);
    Events::OnGeneratorBought.Raise(generator);
    AnalConsts::GeneratorPurchased(config->title, mapID);
    AudioManager::PlayWrapperSFX(&AudioWrapper::buildingBuild);
    return ActionResult::Done();
}

// Works from the outside in: the units of a barrack, then the island slot, then the listeners, and
// the record last. An unknown id is logged and changes nothing.
void GeneratorsManager::Sell(uint64_t generatorDataID) {
    auto it = datas.find(generatorDataID);
    if (it == datas.end()) {
        Log::Wrn(kLog + "No building " + std::to_string(generatorDataID) + " to sell");
        return;
    }
    Generator& generator = it->second;
    const GeneratorConfig* config = generator.Config();
    if (config && config->isBarrack && App::Player) {
        // The ids are copied out first and removed in one call, so the loop does not walk the
        // barrack's units while they are being removed. An id of 0 marks a place without a unit.
        std::vector<uint64_t> unitIDs;
        for (const auto& [index, unitID] : generator.barracks.units)
            if (unitID != 0) unitIDs.push_back(unitID);
        App::Player->units.RemoveAll(unitIDs);
    }
    // The building's own island, which need not be the one loaded now.
    if (islands && islands->SlotBuilding(generator.mapID, generator.levelSlotIndex) == generatorDataID)
        islands->SetSlotBuilding(generator.mapID, generator.levelSlotIndex, 0, 0);
    // Must precede Remove: the event passes a reference into `datas`, and the building object
    // compares its id to decide whether to destroy itself.
    Events::OnGeneratorSold.Raise(generator);
    Remove(generatorDataID);
}

// Sets the state instead of toggling it. Both events are raised even when the value stays the
// same.
void GeneratorsManager::Pause(uint64_t generatorID, bool pause) {
    auto it = datas.find(generatorID);
    if (it == datas.end()) {
        Log::Wrn(kLog + "No building " + std::to_string(generatorID) + " to pause");
        return;
    }
    Generator& generator = it->second;
    generator.IsPaused = pause;
    Events::OnGeneratorChanged.Raise(generator);
    Events::OnGeneratorPaused.Raise(generator);
}

ActionResult GeneratorsManager::Motivate(uint64_t generatorDataID, bool pay) {
    auto it = datas.find(generatorDataID);
    if (it == datas.end()) {
        const std::string reason = "there is no building " + std::to_string(generatorDataID) + " to motivate";
        Log::Wrn(kLog + reason);
        return ActionResult::Refused(reason);
    }
    // Checked before payment, since both the price and the duration come from these settings.
    if (!mainConfig) {
        Log::Wrn(kLog + "No GeneratorsMainConfig: nothing motivated");
        return ActionResult::Refused("the content has no GeneratorsMainConfig");
    }
    // A motivation that is not paid for needs no player and skips the inventory altogether.
    if (pay) {
        auto paid = App::Player ? App::Player->inventory.Pay(mainConfig->motivationPrice)
                                : ActionResult::Refused("there is no player");
        if (!paid) {
            UINotEnoughPopup::Show(mainConfig->motivationPrice);
            return paid;
        }
    }
    Generator& generator = it->second;
    // The end time is overwritten: with a duration of 300 seconds and 100 still to run, the new
    // motivation has 300 left and not 400.
    generator.motivationEndTimestamp = Epoch::TimestampFromDuration(mainConfig->motivationDurationSeconds);
    Events::OnGeneratorMotivated.Raise(generator);
    return ActionResult::Done();
}

bool GeneratorsManager::IsNew(uint64_t templateID) const {
    return std::find(seen.begin(), seen.end(), templateID) == seen.end();
}

// The check keeps each kind in the saved list once, however often it is bought.
void GeneratorsManager::MarkAsSeen(uint64_t templateID) {
    if (IsNew(templateID)) seen.push_back(templateID);
}

// Counts by walking the records on each call, so there is no stored total that purchases and sales
// would have to maintain.
int32_t GeneratorsManager::GeneratorOfTypeCount(uint64_t templateID) const {
    int32_t count = 0;
    for (const auto& [id, data] : datas)
        if (data.templateID == templateID) ++count;
    return count;
}

// Starts from the placed objects and not from the records, so a building of this kind on another
// island does not count. Objects whose record is gone are passed over.
bool GeneratorsManager::IsTplBuildOnCurrentMap(uint64_t templateID) const {
    for (const auto& [dataID, slot] : slots) {
        auto it = datas.find(dataID);
        if (it != datas.end() && it->second.templateID == templateID) return true;
    }
    return false;
}

std::vector<GeneratorConfig*> GeneratorsManager::GetUnlocked() const {
    std::vector<GeneratorConfig*> out;
    for (const auto& [id, config] : configs)
        if (config && config->isUnlocked) out.push_back(config);
    return out;
}

// Differs from GetAllComponents by the record check: after a sale, a production object may stay
// registered until RemoveComponent is called for it.
std::vector<GeneratorComponent*> GeneratorsManager::GetActiveGenerators() const {
    std::vector<GeneratorComponent*> out;
    for (const auto& [dataID, component] : InRegistrationOrder(components, componentOrder_))
        if (datas.count(dataID) > 0) out.push_back(component);
    return out;
}

std::vector<GeneratorComponent*> GeneratorsManager::GetAllComponents() const {
    std::vector<GeneratorComponent*> out;
    for (const auto& [dataID, component] : InRegistrationOrder(components, componentOrder_))
        out.push_back(component);
    return out;
}

std::vector<GeneratorSlot*> GeneratorsManager::GetAllSlots() const {
    std::vector<GeneratorSlot*> out;
    for (const auto& [dataID, slot] : InRegistrationOrder(slots, slotOrder_)) out.push_back(slot);
    return out;
}

// Returns null when nothing is registered under the id, which is the case for a building whose
// island has no objects placed.
GeneratorComponent* GeneratorsManager::GetComponent(uint64_t dataID) const {
    auto it = components.find(dataID);
    return it == components.end() ? nullptr : it->second;
}

GeneratorSlot* GeneratorsManager::GetGeneratorSlot(uint64_t dataID) const {
    auto it = slots.find(dataID);
    return it == slots.end() ? nullptr : it->second;
}

// Slot indices repeat from island to island, so index 2 alone could name several buildings; the
// island id must match too. Returns null when no island is loaded.
GeneratorSlot* GeneratorsManager::GetGeneratorSlotByIndex(int32_t slotIndex) const {
    const uint64_t mapID = CurrentMapID();
    if (mapID == 0) return nullptr;
    for (const auto& [dataID, slot] : InRegistrationOrder(slots, slotOrder_)) {
        auto it = datas.find(dataID);
        if (it != datas.end() && it->second.levelSlotIndex == slotIndex && it->second.mapID == mapID)
            return slot;
    }
    return nullptr;
}

// Stores the pointer without taking ownership, so the entry must be removed before the object
// dies.
void GeneratorsManager::AddComponent(GeneratorComponent* component, uint64_t dataID) {
    if (!component) {
        Log::Wrn(kLog + "No production object to register for building " + std::to_string(dataID));
        return;
    }
    // Registering an id again swaps the pointer but keeps its place: 4, 9 and then 4 again leaves
    // the order 4, 9.
    if (std::find(componentOrder_.begin(), componentOrder_.end(), dataID) == componentOrder_.end())
        componentOrder_.push_back(dataID);
    components[dataID] = component;
}

// Clears both the map and the order; an id that is not registered changes nothing.
void GeneratorsManager::RemoveComponent(uint64_t dataID) {
    components.erase(dataID);
    std::erase(componentOrder_, dataID);
}

// Follows the same rules as AddComponent. GeneratorSlot calls it while being built and calls
// RemoveSlot when disabled.
void GeneratorsManager::AddSlot(GeneratorSlot* slot, uint64_t dataID) {
    if (!slot) {
        Log::Wrn(kLog + "No building object to register for building " + std::to_string(dataID));
        return;
    }
    if (std::find(slotOrder_.begin(), slotOrder_.end(), dataID) == slotOrder_.end())
        slotOrder_.push_back(dataID);
    slots[dataID] = slot;
}

// Searches by object and not by id. If a newer object has already taken over the same record,
// removing the old one finds no match and leaves the newer entry alone.
void GeneratorsManager::RemoveSlot(GeneratorSlot* slot) {
    if (!slot) return;
    for (auto it = slots.begin(); it != slots.end();) {
        if (it->second == slot) {
            // The id is read from the entry before the entry is erased, because erasing
            // invalidates the iterator. The erase call then supplies the next position.
            std::erase(slotOrder_, it->first);
            it = slots.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace archipel
