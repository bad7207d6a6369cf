#pragma once

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// The player's level curve: the threshold of level L is startingExpThreshold x (L + 1)^expMutliplier.
class PlayerConfig : public ConfigOf<PlayerConfig> {
public:
    // Non-zero defaults, so an unauthored curve never makes every experience change a level-up.
    double startingExpThreshold = 100.0;
    float expMutliplier = 1.5f;

    template <class V>
    void Fields(V& v) {
        v("startingExpThreshold", startingExpThreshold);
        v("expMutliplier", expMutliplier);
    }
};

}  // namespace archipel
