#include "game/tutorial/ClamQuestStep.h"

#include "core/app/Events.h"
#include "game/tutorial/TutorialWorld.h"

namespace archipel {

std::string ClamQuestStep::WaitsFor() const {
    return "claiming quest " + std::to_string(questTask);
}

void ClamQuestStep::OnStart() {
    subscriptions_.Add(Events::OnQuestsUpdated, [this] { Check(); });
    subscriptions_.Add(Events::OnQuestCompleted, [this](QuestData&) { Check(); });
    subscriptions_.Add(Events::OnWindowChanged, [this](WindowID) { Show(); });
    // The first check runs after subscribing, so a step that finishes here already holds
    // subscriptions, which OnEnd clears.
    Check();
}

void ClamQuestStep::Check() {
    if (!IsRunning()) return;
    // Kept as authored: a quest that is not claimable when the step looks (still in progress,
    // or claimed already) completes the step at once.
    if (!TutorialWorld::IsQuestInState(questTask, QuestState::Calimable)) {
        Finish();
        return;
    }
    Show();
}

}  // namespace archipel
