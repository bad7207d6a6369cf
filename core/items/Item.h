#pragma once

#include <cstdint>

#include "core/common/Fields.h"

namespace archipel {

class ItemConfig;

// One inventory entry: the units held of one item kind.
class Item {
public:
    int32_t level = 1;
    double amount = 0.0;
    uint64_t configID = 0;
    int64_t obtainTimestamp = 0;
    // 0: permanent; otherwise the Unix time at which the whole entry expires.
    int64_t endTimestamp = 0;

    uint64_t ID() const { return configID; }
    // The item kind; throws UnknownItemError when no kind has this id. Cached after the first look-up.
    const ItemConfig& Config() const;
    // The same without throwing: nullptr for an unknown kind.
    const ItemConfig* FindConfig() const;

    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("amount", amount);
        v("configID", configID);
        v("obtainTimestamp", obtainTimestamp);
        v("endTimestamp", endTimestamp);
    }

private:
    mutable const ItemConfig* config_ = nullptr;
    mutable uint64_t cachedID_ = 0;
};

}  // namespace archipel
