#pragma once

#include <vector>

#include "core/configs/LevelTemplate.h"
#include "core/configs/ScriptableConfig.h"

namespace archipel {

// The islands of the game.
class LevelsConfig : public ConfigOf<LevelsConfig> {
public:
    std::vector<LevelTemplate> levelTemplates;

    // Authoring aid: of every pair of templates with equal ids, the later one draws a new id.
    void ResolveIDConflicts();

    template <class V>
    void Fields(V& v) {
        v("levelTemplates", levelTemplates);
    }
};

}  // namespace archipel
