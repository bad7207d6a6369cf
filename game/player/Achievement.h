#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "game/player/AchievementConfig.h"

namespace archipel {

// The saved counter and claimed levels of one achievement.
class Achievement : public BaseDataOf<AchievementConfig> {
public:
    int32_t count = 0;
    // Levels claimed; shown as level + 1.
    int32_t level = 0;

    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("level", level);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
