#pragma once

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// A picture the player can be shown with; default ones are owned from the start.
class AvatarConfig : public ConfigOf<AvatarConfig> {
public:
    bool isDefault = false;

    template <class V>
    void Fields(V& v) {
        v("isDefault", isDefault);
    }
};

}  // namespace archipel
