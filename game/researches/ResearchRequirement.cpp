/*
 * Tells whether the player has finished the referenced research, counting a missing player,
 * reference, record or configuration as not finished.
 */
#include "game/researches/ResearchRequirement.h"

#include "core/app/App.h"
#include "core/save/Player.h"

namespace archipel {

bool ResearchRequirement::IsMet() const {
    if (!App::Player || research.id == 0) return false;
    const Research* data = App::Player->researches.GetDataByTemplateID(research.id, false);
    if (!data) return false;
    const ResearchConfig* config = data->Config();
    if (!config) return false;
    // With three thresholds the last level is 3: level 2 is not enough, level 3 is.
    return data->level >= static_cast<int64_t>(config->expThresholds.size());
}

}  // namespace archipel
