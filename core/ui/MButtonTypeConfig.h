#pragma once

#include <vector>

#include "core/configs/ConfigRef.h"
#include "core/configs/ScriptableConfig.h"
#include "core/ui/ButtonType.h"
#include "core/ui/MButtonStateStyleConfig.h"

namespace archipel {

// The button styles of the game, one per colour style (the registry holds one of these).
class MButtonTypeConfig : public ConfigOf<MButtonTypeConfig> {
public:
    std::vector<ConfigRef<MButtonStateStyleConfig>> configs;

    // The first style of that colour, or nothing.
    const MButtonStateStyleConfig* Get(ButtonType type) const;

    template <class V>
    void Fields(V& v) {
        v("configs", configs);
    }
};

}  // namespace archipel
