#pragma once

#include <cstdint>
#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// One achievement: a counter of one kind of player deed, claimable level by level.
class AchievementConfig : public ConfigOf<AchievementConfig> {
public:
    // The kind of deed counted.
    enum class Type : int32_t {
        AnimalsFound = 0,
        ChestsFound = 1,
        MonsterKilled = 2,
        InvestmentsMade = 3,
        ExpeditionsCompleted = 4,
        ResearchDone = 5,
        GeneratorUpgraded = 6,
    };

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
