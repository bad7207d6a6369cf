#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/common/ActionResult.h"
#include "core/configs/DataHolder.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"

namespace archipel {

class GeneratorComponent;
class GeneratorSlot;
class GeneratorsMainConfig;
class IslandSlots;
class PortComponent;
class StackComponent;

// Every building of the player on every island; any number per building kind. Buys, sells, pauses
// and motivates them, and keeps the run-time registries that connect the records to the objects of
// the loaded island.
class GeneratorsManager : public DataHolder<Generator, GeneratorConfig> {
public:
    // Template ids of the building kinds bought at least once.
    std::vector<uint64_t> seen;

    // --- run time, not saved
    // Production objects registered on this run, by record id.
    std::map<uint64_t, GeneratorComponent*> components;
    // Building objects placed in the loaded island, by record id.
    std::map<uint64_t, GeneratorSlot*> slots;
    const GeneratorsMainConfig* mainConfig = nullptr;
    // The storage and the port of the island loaded last; each registers itself when created
    // and clears its entry when destroyed.
    StackComponent* stack = nullptr;
    PortComponent* port = nullptr;
    // The slot records of the islands, which the buildings stand in; set by the player record.
    IslandSlots* islands = nullptr;

    GeneratorsManager() { useOneInstancePerConfig = false; }

    // Takes the shared production settings, then creates or loads and binds the records.
    void Initialize() override;

    // Builds a building of the kind in the bought, empty slot `slotIndex` of the current island.
    // Nothing is paid unless the kind and the slot are fit; an unaffordable price opens the
    // not-enough window. Done when the building was built, else refused with the reason.
    ActionResult Buy(uint64_t generaTplID, int32_t slotIndex, bool pay);
    // Demolishes the building: its slot stays bought and empty; nothing is refunded.
    void Sell(uint64_t generatorDataID);
    void Pause(uint64_t generatorID, bool pause);
    // Starts a full motivation from now (a running one is replaced, not extended); refused, with
    // the reason, when nothing was started.
    ActionResult Motivate(uint64_t generatorDataID, bool pay);

    // The kind has never been bought.
    bool IsNew(uint64_t templateID) const;
    void MarkAsSeen(uint64_t templateID);
    // Buildings of the kind on all islands.
    int32_t GeneratorOfTypeCount(uint64_t templateID) const;
    // A building object of the loaded island is of the kind.
    bool IsTplBuildOnCurrentMap(uint64_t templateID) const;
    // The kinds currently unlocked, in the holder's order.
    std::vector<GeneratorConfig*> GetUnlocked() const;

    // The registered production objects whose record still exists, in registration order.
    std::vector<GeneratorComponent*> GetActiveGenerators() const;
    std::vector<GeneratorComponent*> GetAllComponents() const;
    std::vector<GeneratorSlot*> GetAllSlots() const;
    GeneratorComponent* GetComponent(uint64_t dataID) const;
    GeneratorSlot* GetGeneratorSlot(uint64_t dataID) const;
    // The building object standing in building slot `slotIndex` of the current island.
    GeneratorSlot* GetGeneratorSlotByIndex(int32_t slotIndex) const;

    // A later registration for the same record replaces the earlier one.
    void AddComponent(GeneratorComponent* component, uint64_t dataID);
    void RemoveComponent(uint64_t dataID);
    void AddSlot(GeneratorSlot* slot, uint64_t dataID);
    void RemoveSlot(GeneratorSlot* slot);

    template <class V>
    void Fields(V& v) {
        v("seen", seen);
        DataHolder::Fields(v);
    }

private:
    // Template id of the island now loaded; 0 when none is.
    uint64_t CurrentMapID() const;
    static uint64_t ExpCurrencyID();

    // Registration order of the production objects and the building objects.
    std::vector<uint64_t> componentOrder_;
    std::vector<uint64_t> slotOrder_;
};

}  // namespace archipel
