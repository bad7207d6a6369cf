#pragma once

#include <vector>

#include "core/configs/ScriptableConfig.h"
#include "game/levels/LevelTemplate.h"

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
