#include "game/tutorial/TutorialCompletedRequirement.h"

#include "core/app/App.h"
#include "core/save/Player.h"

namespace archipel {

bool TutorialCompletedRequirement::IsMet() const {
    const TutorialConfig* tutorial = config.Get();
    if (!tutorial || !tutorial->isEnabled) return true;
    // No player means no record, and a tutorial without a record counts as completed.
    if (!App::Player) return true;
    const TutorialData* data = App::Player->tutorial.GetDataByTemplateID(tutorial->id, false);
    return !data || data->isCompleted;
}

}  // namespace archipel
