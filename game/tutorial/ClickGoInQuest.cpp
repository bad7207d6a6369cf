/*
 * Runs the step that waits for a quest's go button. It ends at once unless the quest is in
 * progress; otherwise window changes refresh the pointer until a go press or a completed quest
 * ends it.
 */
#include "game/tutorial/ClickGoInQuest.h"

#include "core/app/Events.h"
#include "game/tutorial/TutorialWorld.h"

namespace archipel {

std::string ClickGoInQuest::WaitsFor() const {
    return "a quest's go button (quest " + std::to_string(questTask) + ")";
}

void ClickGoInQuest::OnStart() {
    if (!TutorialWorld::IsQuestInState(questTask, QuestState::InProgress)) {
        Finish();
        return;
    }
    subscriptions_.Add(Events::OnWindowChanged, [this](WindowID) { Show(); });
    // The event names no quest, so a go press is accepted without comparing it with questTask.
    subscriptions_.Add(Events::OnQuestGoClicked, [this] { Finish(); });
    subscriptions_.Add(Events::OnQuestCompleted, [this](QuestData&) {
        if (!TutorialWorld::IsQuestInState(questTask, QuestState::InProgress)) Finish();
    });
    Show();
}

}  // namespace archipel
