/*
 * Points the player to a quest's go button, or to the quest menu while the quest window is shut.
 * OnStart finishes at once unless the chosen quest is in progress. After that, a press of a go
 * button or the chosen quest leaving progress ends the step, and window changes only move the
 * pointer.
 */
#include "game/tutorial/ClickGoInQuest.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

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
    subscriptions_.Add(Events::OnQuestGoClicked, [this] { Finish(); });
    subscriptions_.Add(Events::OnQuestCompleted, [this](QuestData&) {
        // The event may concern another quest, so the chosen one's state is read again instead of
        // using the argument.
        if (!TutorialWorld::IsQuestInState(questTask, QuestState::InProgress)) Finish();
    });
    Show();
}

void ClickGoInQuest::Show() {
    if (!IsRunning()) return;
    if (TutorialWorld::IsOpened(WindowID::Quests)) {
        if (App::Player)
            for (const auto& quest : App::Player->quests.activeQuests)
                if (quest.state == QuestState::InProgress) {
                    UITutorialVisualWidget::Show(
                        TutorialWorld::AtControl(WindowID::Quests, std::to_string(quest.ID()), "Go"));
                    return;
                }
        UITutorialVisualWidget::Clear();
        return;
    }
    UITutorialVisualWidget::Show(TutorialWorld::AtMenu(WindowID::MenuQuests));
}

void ClickGoInQuest::OnEnd() {
    subscriptions_.Clear();
}

}  // namespace archipel
