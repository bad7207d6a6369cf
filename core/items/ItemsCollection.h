#pragma once

#include <vector>

#include "core/configs/ConfigRef.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/ItemConfig.h"

namespace archipel {

// An authored list of item kinds (an authoring aid).
class ItemsCollection : public ConfigOf<ItemsCollection> {
public:
    std::vector<ConfigRef<ItemConfig>> list;

    template <class V>
    void Fields(V& v) {
        v("list", list);
    }
};

}  // namespace archipel
