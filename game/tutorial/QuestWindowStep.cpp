#include "game/tutorial/QuestWindowStep.h"

#include <string>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

void QuestWindowStep::Show() {
    if (!IsRunning()) return;
    if (TutorialWorld::IsOpened(WindowID::Quests)) {
        if (App::Player)
            for (const auto& quest : App::Player->quests.activeQuests)
                if (quest.state == PointedState()) {
                    UITutorialVisualWidget::Show(TutorialWorld::AtControl(
                        WindowID::Quests, std::to_string(quest.ID()), PointedControl()));
                    return;
                }
        UITutorialVisualWidget::Clear();
        return;
    }
    UITutorialVisualWidget::Show(TutorialWorld::AtMenu(WindowID::MenuQuests));
}

void QuestWindowStep::OnEnd() {
    subscriptions_.Clear();
}

}  // namespace archipel
