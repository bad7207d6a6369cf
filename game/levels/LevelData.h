#pragma once

#include <cstdint>

#include "core/items/Price.h"

namespace archipel {

// The saved state of one unlocked island.
class LevelTemplate;

class LevelData {
public:
    bool isUnlocked = false;
    // Building slots bought on this island; the next slot costs the next price.
    int32_t slotBoughtCount = 0;

    // The island's template id.
    uint64_t ID() const { return id_; }
    void SetID(uint64_t value) { id_ = value; }

    // The price of the next building slot on this island: the next entry of the island's list,
    // then the last entry times (growth factor x slots bought).
    Price GetSlotPrice(const LevelTemplate& level) const;

    template <class V>
    void Fields(V& v) {
        v("isUnlocked", isUnlocked);
        v("slotBoughtCount", slotBoughtCount);
        v("ID", id_);
    }

private:
    uint64_t id_ = 0;
};

}  // namespace archipel
