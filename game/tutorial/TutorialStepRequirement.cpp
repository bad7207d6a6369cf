/*
 * Compares a tutorial's saved step index with the required one; cases with no running record count
 * as met, so they block nothing.
 */
#include "game/tutorial/TutorialStepRequirement.h"

#include "core/app/App.h"
#include "core/save/Player.h"

namespace archipel {

bool TutorialStepRequirement::IsMet() const {
    const TutorialConfig* tutorial = config.Get();
    if (!tutorial || !tutorial->isEnabled) return true;
    if (!App::Player) return true;
    const TutorialData* data = App::Player->tutorial.GetDataByTemplateID(tutorial->id, false);
    if (!data || data->isCompleted) return true;
    // With `step` 3, index 2 is refused and index 3 passes.
    return data->index >= step;
}

}  // namespace archipel
