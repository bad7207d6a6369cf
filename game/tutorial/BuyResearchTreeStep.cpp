/*
 * Guides the player through completing one research and then closing the research windows. Window,
 * experience and completion events all lead to Show, which works out the stage afresh from the
 * player's research state and the open windows. Before completion it moves the pointer; afterwards
 * it runs one closing sub-step at a time and finishes when neither window is open.
 */
#include "game/tutorial/BuyResearchTreeStep.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

std::string BuyResearchTreeStep::WaitsFor() const {
    const ResearchConfig* research = config.Get();
    return "the research " + (research ? research->name : std::string("?")) +
           " completed, its windows closed";
}

void BuyResearchTreeStep::OnStart() {
    closing_.reset();
    subscriptions_.Add(Events::OnWindowChanged, [this](WindowID) { Show(); });
    subscriptions_.Add(Events::OnResearchExpAdded, [this](uint64_t) { Show(); });
    subscriptions_.Add(Events::OnResearchComplete, [this](uint64_t) { Show(); });
    Show();
}

void BuyResearchTreeStep::Show() {
    if (!IsRunning()) return;
    const bool completed = App::Player && App::Player->researches.IsCompleted(config.id);
    if (completed) {
        // One closing at a time: the popup first, then the panel.
        if (closing_ && !closing_->Done()) return;
        // With both windows open, the popup's closing calls Show again, which then finds the
        // panel, and the panel's closing leads to Finish.
        for (WindowID window : {WindowID::ResearchTreePopup, WindowID::ResearchTreePanel}) {
            if (!TutorialWorld::IsOpened(window)) continue;
            // Replacing the pointer here can destroy the previous sub-step from within its own
            // callback. That relies on the sub-step being done already and touching no member
            // after the callback.
            closing_ = std::make_unique<CloseWindowSubStep>(window, [this] { Show(); });
            closing_->Start();
            return;
        }
        Finish();
        return;
    }
    if (TutorialWorld::IsOpened(WindowID::ResearchTreePopup)) {
        UITutorialVisualWidget::Show(TutorialWorld::AtControl(WindowID::ResearchTreePopup, "", "AddOne"));
    } else if (TutorialWorld::IsOpened(WindowID::ResearchTreePanel)) {
        const ResearchConfig* research = config.Get();
        UITutorialVisualWidget::Show(TutorialWorld::AtControl(
            WindowID::ResearchTreePanel, research ? research->name : std::string(), "Open"));
    } else {
        UITutorialVisualWidget::Show(TutorialWorld::AtMenu(WindowID::MenuResearchTreePanel));
    }
}

void BuyResearchTreeStep::OnEnd() {
    subscriptions_.Clear();
    closing_.reset();
}

}  // namespace archipel
