#pragma once

#include <cstdint>

namespace archipel {

// One bought building slot of an island and the building standing in it.
class LevelSlotData {
public:
    // Template id of the island the slot was bought on.
    uint64_t mapID = 0;
    int32_t slotIndex = 0;
    bool isBought = false;
    // The Generator record standing in the slot; 0 = empty.
    uint64_t buildingDataID = 0;
    uint64_t buildingTemplateID = 0;

    bool IsBuildingAssigned() const { return buildingDataID != 0; }

    template <class V>
    void Fields(V& v) {
        v("mapID", mapID);
        v("slotIndex", slotIndex);
        v("isBought", isBought);
        v("buildingDataID", buildingDataID);
        v("buildingTemplateID", buildingTemplateID);
    }
};

}  // namespace archipel
