#pragma once

#include <cstdint>

namespace archipel {

// One upgradable production figure of a building: how far the building has upgraded it.
class UpgradableStat {
public:
    // Upgrades bought.
    int32_t level = 0;
    // Accumulated change over the definition's starting value.
    double upgradeAddedValue = 0.0;

    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("upgradeAddedValue", upgradeAddedValue);
    }
};

}  // namespace archipel
