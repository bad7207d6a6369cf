#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// The shop's settings: the daily ladder of free hard currency for watched advertisements.
class ShopConfig : public ConfigOf<ShopConfig> {
public:
    // The hard currency of the 1st, 2nd, ... advertisement of a day.
    std::vector<double> freeGemAmounts;
    // Read by nothing; kept for the remote configuration that sets them.
    double skipOnePrice = 0.0;
    int32_t skipOneHours = 0;
    int32_t freeAdGemsTimeoutInSeconds = 0;

    template <class V>
    void Fields(V& v) {
        v("freeGemAmounts", freeGemAmounts);
        v("skipOnePrice", skipOnePrice);
        v("skipOneHours", skipOneHours);
        v("freeAdGemsTimeoutInSeconds", freeAdGemsTimeoutInSeconds);
        if constexpr (std::is_same_v<V, FieldReader>) Check(v);
    }

private:
    void Check(FieldReader& reader) const;
};

}  // namespace archipel
