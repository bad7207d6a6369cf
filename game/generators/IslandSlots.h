#pragma once

#include <cstdint>

namespace archipel {

// The building slots of the islands as the production sees them. The islands' manager keeps the
// slot records and implements this, so buildings are placed without the production depending on
// the islands.
class IslandSlots {
public:
    virtual ~IslandSlots() = default;

    // Template id of the island loaded now; 0 while none is.
    virtual uint64_t LoadedIsland() const = 0;
    // Whether the record of slot `slotIndex` on island `mapID` says it is bought.
    virtual bool SlotBought(uint64_t mapID, int32_t slotIndex) const = 0;
    // Record id of the building standing in that slot; 0 when it is empty or has no record.
    virtual uint64_t SlotBuilding(uint64_t mapID, int32_t slotIndex) const = 0;
    // Records the building standing in that slot (0 and 0 empty it); nothing for a slot without a
    // record.
    virtual void SetSlotBuilding(uint64_t mapID, int32_t slotIndex, uint64_t dataID, uint64_t templateID) = 0;
};

}  // namespace archipel
