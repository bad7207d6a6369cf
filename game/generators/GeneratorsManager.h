#pragma once

#include <cstdint>
#include <vector>

#include "core/configs/DataHolder.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"

namespace archipel {

// Every building of the player on every island; any number per building kind.
class GeneratorsManager : public DataHolder<Generator, GeneratorConfig> {
public:
    // Template ids of the building kinds bought at least once.
    std::vector<uint64_t> seen;

    GeneratorsManager() { useOneInstancePerConfig = false; }

    void Initialize() override;

    template <class V>
    void Fields(V& v) {
        v("seen", seen);
        DataHolder::Fields(v);
    }
};

}  // namespace archipel
