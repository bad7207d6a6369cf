#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/common/ActionResult.h"

namespace archipel {

class Generator;
class UnitData;

// The unit slots of a barrack: which unit of the player's unit manager stands in which slot.
class BarrackSlots {
public:
    // Slot index -> unit record id in the unit manager; 0 = empty slot.
    std::map<int32_t, uint64_t> units;
    // The owning record (not saved).
    Generator* generator = nullptr;

    // Stores the back-link and makes sure every slot of the barrack's kind has an entry.
    void Set(Generator* owner);
    // The unit in the slot; none when the slot is missing or empty.
    UnitData* GetUnit(int32_t slotIndex) const;
    // The units of every non-empty slot, in slot order.
    std::vector<UnitData*> GetAllUnits() const;
    // Trains a unit of the barrack's kind into an empty slot: paid with the kind's training price
    // unless `pay` is false, and trained at once when `instant`. Refusals are developer log lines
    // and the answer's reason; nothing is paid for a refused training.
    ActionResult TrainNewUnit(int32_t slotIndex, bool pay, bool instant);

    template <class V>
    void Fields(V& v) {
        v("units", units);
    }
};

}  // namespace archipel
