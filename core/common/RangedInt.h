#pragma once

#include <cstdint>

namespace archipel {

// A range of whole numbers, both ends included (an expedition's player levels, for one).
struct RangedInt {
    int32_t min = 0;
    int32_t max = 0;

    bool IsInRange(int32_t value) const;
    bool operator==(const RangedInt&) const = default;

    template <class V>
    void Fields(V& v) {
        v("min", min);
        v("max", max);
    }
};

}  // namespace archipel
