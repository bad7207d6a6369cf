#pragma once

#include <cstdint>
#include <string>

#include "core/configs/ScriptableConfig.h"
#include "core/items/Price.h"

namespace archipel {

// The production settings shared by every building.
class GeneratorsMainConfig : public ConfigOf<GeneratorsMainConfig> {
public:
    // The template of the worker that carries goods to the storage.
    std::string workerPrefab;
    // What a paid motivation costs.
    Price motivationPrice;
    // Length of one motivation.
    int32_t motivationDurationSeconds = 0;

    template <class V>
    void Fields(V& v) {
        v("workerPrefab", workerPrefab);
        v("motivationPrice", motivationPrice);
        v("motivationDurationSeconds", motivationDurationSeconds);
    }
};

}  // namespace archipel
