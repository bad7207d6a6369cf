#pragma once

#include "core/configs/BaseData.h"
#include "game/player/AvatarConfig.h"

namespace archipel {

// Whether the player owns one avatar.
class Avatar : public BaseDataOf<AvatarConfig> {
public:
    bool isBought = false;

    template <class V>
    void Fields(V& v) {
        v("isBought", isBought);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
