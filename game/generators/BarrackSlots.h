#pragma once

#include <cstdint>
#include <map>

namespace archipel {

// The unit slots of a barrack.
class BarrackSlots {
public:
    // Slot index -> unit record id in the unit manager; 0 = empty slot.
    std::map<int32_t, uint64_t> units;

    template <class V>
    void Fields(V& v) {
        v("units", units);
    }
};

}  // namespace archipel
