#pragma once

#include <cstdint>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// The flat rate paid for the time the game was closed; it does not depend on the buildings.
class OfflineIncomeConfig : public ConfigOf<OfflineIncomeConfig> {
public:
    // Paid per whole minute as goldPerHour / 60 (whole gold), so a rate below 60 pays nothing.
    int32_t goldPerHour = 5;

    // For designers: opens the offline-income window for this many minutes away.
    void Test(int32_t offlineTimeMinutes) const;

    template <class V>
    void Fields(V& v) {
        v("goldPerHour", goldPerHour);
    }
};

}  // namespace archipel
