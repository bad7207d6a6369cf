/*
 * Visits each pair once in list order: ids 5, 5, 5 keep the first and redraw the other two.
 */
#include "core/configs/LevelsConfig.h"

#include "core/common/Rnd.h"

namespace archipel {

void LevelsConfig::ResolveIDConflicts() {
    for (size_t i = 0; i < levelTemplates.size(); ++i)
        for (size_t j = i + 1; j < levelTemplates.size(); ++j)
            if (levelTemplates[j].id == levelTemplates[i].id) levelTemplates[j].id = Rnd::UniqueID();
}

}  // namespace archipel
