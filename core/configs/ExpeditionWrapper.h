#pragma once

#include <cstdint>
#include <vector>

namespace archipel {

// The expedition constants of the balance: reset and skip prices, crew and dock levels.
struct ExpeditionWrapper {
    // Item configuration id of the currency that resets every completed expedition.
    uint64_t resetCurrency = 0;
    double resetPrice = 0.0;
    double hcSkipMaxPrice = 100.0;
    double hcMinutePrice = 0.0;
    // Seconds one advertisement skip takes off a running expedition.
    int32_t adSkipDuration = 0;
    // Per dock level; entry level - 1 is used.
    std::vector<int32_t> crewAmount;
    std::vector<double> dockLevelThresholds;

    template <class V>
    void Fields(V& v) {
        v("resetCurrency", resetCurrency);
        v("resetPrice", resetPrice);
        v("hcSkipMaxPrice", hcSkipMaxPrice);
        v("hcMinutePrice", hcMinutePrice);
        v("adSkipDuration", adSkipDuration);
        v("crewAmount", crewAmount);
        v("dockLevelThresholds", dockLevelThresholds);
    }
};

}  // namespace archipel
