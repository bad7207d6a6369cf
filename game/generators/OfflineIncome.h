#pragma once

#include <cstdint>

namespace archipel {

// The time from which the player's time away is counted.
class OfflineIncome {
public:
    // Unix seconds; 0 = never set.
    int32_t lastTimeOnlineTimestamp = 0;
    // The island's intro animation has completed in this run.
    bool levelAnimationComplete = false;

    // The timestamp is armed on the first try to show the income, not at start.
    void Initialize() {}

    template <class V>
    void Fields(V& v) {
        v("lastTimeOnlineTimestamp", lastTimeOnlineTimestamp);
    }
};

}  // namespace archipel
