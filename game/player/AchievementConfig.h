#pragma once

#include <cstdint>
#include <string>

#include "core/common/Poly.h"
#include "core/configs/AchievementType.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/Reward.h"

namespace archipel {

// One achievement: a counter of one kind of player deed, claimable level by level.
class AchievementConfig : public ConfigOf<AchievementConfig> {
public:
    // The kind of deed counted.
    using Type = AchievementType;

    // Shown untranslated.
    std::string title;
    std::string icon;
    Type type = Type::AnimalsFound;
    // Granted at every level claimed.
    Poly<Reward> reward;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("icon", icon);
        v("type", type);
        v("reward", reward);
    }
};

}  // namespace archipel
