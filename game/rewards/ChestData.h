#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "game/rewards/ChestConfig.h"

namespace archipel {

// When one chest kind was opened last and when it is free again.
class ChestData : public BaseDataOf<ChestConfig> {
public:
    // Unix seconds of the last opening, however paid.
    int64_t lastOpenedTimestamp = 0;
    // Free from this time on; 0 for a chest never opened free.
    int64_t nextFreeTimestamp = 0;

    // The kind has a free timer and it has run out.
    bool IsFree() const;
    // Seconds until it is free, never below 0.
    int64_t FreeInSeconds() const;
    // The player holds some of the key item (any amount above 0 counts).
    bool PlayerHasKey() const;
    double KeyCount() const;
    void ResetFreeTimer();
    // Free costs nothing; otherwise the key price when a key is held, else the currency price.
    // False, with nothing spent, when that spend fails.
    bool Pay();
    // Free, a key held, or enough for the currency price. When not and `showNotEnough`, the
    // not-enough popup opens for the currency price.
    bool CanBeOpened(bool showNotEnough) const;

    template <class V>
    void Fields(V& v) {
        v("lastOpenedTimestamp", lastOpenedTimestamp);
        v("nextFreeTimestamp", nextFreeTimestamp);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
