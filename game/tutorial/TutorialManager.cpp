#include "game/tutorial/TutorialManager.h"

#include "core/app/App.h"
#include "core/save/Player.h"

namespace archipel {

bool TutorialManager::IsCompleted(const TutorialConfig* config) {
    if (!config || !config->isEnabled) return true;
    const TutorialData* data = GetDataByTemplateID(config->id, false);
    return !data || data->isCompleted;
}

bool TutorialManager::IsStepCompleted(const TutorialConfig* config, int32_t stepIndex) {
    if (!config || !config->isEnabled) return true;
    const TutorialData* data = GetDataByTemplateID(config->id, false);
    if (!data || data->isCompleted) return true;
    return data->index >= stepIndex;
}

bool TutorialManager::IsActive(const TutorialConfig* config) const {
    return config && currentTutorial && currentTutorial->Config() == config;
}

bool TutorialHelper::IsInitialCompleted() {
    return !App::Player || App::Player->tutorial.IsCompleted(InitialTut());
}

bool TutorialHelper::IsInitialStepCompleted(int32_t stepIndex) {
    return !App::Player || App::Player->tutorial.IsStepCompleted(InitialTut(), stepIndex);
}

bool TutorialHelper::IsAnyRunning() { return App::Player && App::Player->tutorial.IsAnyActive(); }

}  // namespace archipel
