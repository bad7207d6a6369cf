#pragma once

#include <cstdint>

#include "core/common/Fields.h"

namespace archipel {

// One unit slot of a barrack.
struct BarrackSlotConfig {
    // The displayed player level from which the barrack window offers the slot.
    int32_t requiredLevel = 0;

    template <class V>
    void Fields(V& v) {
        v("requiredLevel", requiredLevel);
    }
};

}  // namespace archipel
