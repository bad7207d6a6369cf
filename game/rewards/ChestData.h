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

    template <class V>
    void Fields(V& v) {
        v("lastOpenedTimestamp", lastOpenedTimestamp);
        v("nextFreeTimestamp", nextFreeTimestamp);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
