#pragma once

#include "core/configs/ScriptableConfig.h"
#include "core/items/Price.h"

namespace archipel {

// The storage building's authored values.
class StackConfig : public ConfigOf<StackConfig> {
public:
    // Capacity of a new save, and the least capacity of every save.
    double startingCapacity = 10.0;
    // Capacity added by one upgrade.
    double slotsPerLevel = 0.0;
    // The same price for every upgrade.
    Price upgradePrice;

    template <class V>
    void Fields(V& v) {
        v("startingCapacity", startingCapacity);
        v("slotsPerLevel", slotsPerLevel);
        v("upgradePrice", upgradePrice);
    }
};

}  // namespace archipel
