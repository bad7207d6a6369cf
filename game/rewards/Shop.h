#pragma once

#include <cstdint>

namespace archipel {

// The daily ladder of free hard currency for watched advertisements.
class Shop {
public:
    // Free amounts collected since the last daily reset.
    int32_t usedAdGems = 0;
    // Unix seconds: the daily reset the counter belongs to.
    int64_t resetTimeStamp = 0;

    // The saved counter needs no preparation at start.
    void Initialize() {}

    template <class V>
    void Fields(V& v) {
        v("usedAdGems", usedAdGems);
        v("resetTimeStamp", resetTimeStamp);
    }
};

}  // namespace archipel
