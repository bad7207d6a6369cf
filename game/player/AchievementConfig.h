#pragma once

#include <cstdint>
#include <string>

#include "core/configs/AchievementType.h"
#include "core/configs/ScriptableConfig.h"

namespace archipel {

// One achievement: a counter of one kind of player deed, claimable level by level.
class AchievementConfig : public ConfigOf<AchievementConfig> {
public:
    // The kind of deed counted.
    using Type = AchievementType;

    // Shown untranslated.
    std::string title;
    Type type = Type::AnimalsFound;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("type", type);
    }
};

}  // namespace archipel
