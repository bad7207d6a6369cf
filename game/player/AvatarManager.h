#pragma once

#include <cstdint>

#include "core/configs/DataHolder.h"
#include "game/player/Avatar.h"
#include "game/player/AvatarConfig.h"

namespace archipel {

// The avatars the player owns and the one shown.
class AvatarManager : public DataHolder<Avatar, AvatarConfig> {
public:
    // Configuration id of the selected avatar; 0 = none yet.
    uint64_t selectedAvatarID = 0;

    template <class V>
    void Fields(V& v) {
        v("selectedAvatarID", selectedAvatarID);
        DataHolder::Fields(v);
    }
};

}  // namespace archipel
