/*
 * Places the pointer for the steps played in the quest window. Derived steps supply the quest
 * state and the control name, and call Show whenever the target may have moved. Show picks the
 * menu button or a quest row from what is open at that moment, so it can be called repeatedly.
 */
#include "game/tutorial/QuestWindowStep.h"

#include <string>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

namespace {
// Whether the window's row of a quest shows the control: a quest in progress has a go button only
// when its kind has a place to go.
bool RowShows(WindowID window, const std::string& row, const std::string& control) {
    auto* windows = TutorialWorld::Windows();
    const UIWindow* shown = windows ? windows->Get(window) : nullptr;
    if (!shown) return false;
    const WindowDisplay display = shown->Display();
    // Rows are matched by key, which the caller builds from the quest's ID as decimal text.
    for (const auto* each : display.AllRows()) {
        if (each->key != row) continue;
        for (const auto& button : each->buttons)
            if (button.button == control) return true;
    }
    return false;
}
}  // namespace

void QuestWindowStep::Show() {
    if (!IsRunning()) return;
    if (TutorialWorld::IsOpened(WindowID::Quests)) {
        // Quests are tried in activeQuests order and the first match wins; one whose row lacks the
        // control is passed over.
        if (App::Player)
            for (const auto& quest : App::Player->quests.activeQuests)
                if (quest.state == PointedState() &&
                    RowShows(WindowID::Quests, std::to_string(quest.ID()), PointedControl())) {
                    UITutorialVisualWidget::Show(TutorialWorld::AtControl(
                        WindowID::Quests, std::to_string(quest.ID()), PointedControl()));
                    return;
                }
        // Without this, a pointer from an earlier call would stay up with no matching slot.
        UITutorialVisualWidget::Clear();
        return;
    }
    UITutorialVisualWidget::Show(TutorialWorld::AtMenu(WindowID::MenuQuests));
}

void QuestWindowStep::OnEnd() {
    subscriptions_.Clear();
}

}  // namespace archipel
