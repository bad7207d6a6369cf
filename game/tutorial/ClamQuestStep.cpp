/*
 * Points the player to the claim button of a quest. Check handles quest events and decides whether
 * the step is over, while Show handles window changes and only places the pointer. Both read the
 * current quest and window state instead of relying on what an event carries.
 */
#include "game/tutorial/ClamQuestStep.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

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

void ClamQuestStep::Show() {
    if (!IsRunning()) return;
    if (TutorialWorld::IsOpened(WindowID::Quests)) {
        if (App::Player)
            for (const auto& quest : App::Player->quests.activeQuests)
                if (quest.state == QuestState::Calimable) {
                    UITutorialVisualWidget::Show(
                        TutorialWorld::AtControl(WindowID::Quests, std::to_string(quest.ID()), "Claim"));
                    return;
                }
        // The window is open but no active quest is claimable, so an earlier pointer must not
        // stay.
        UITutorialVisualWidget::Clear();
        return;
    }
    UITutorialVisualWidget::Show(TutorialWorld::AtMenu(WindowID::MenuQuests));
}

void ClamQuestStep::OnEnd() {
    subscriptions_.Clear();
}

}  // namespace archipel
