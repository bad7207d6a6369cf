/*
 * Guides the player through one configured expedition by pointing at the next control to use: the
 * menu entry, then the row's Select, SkipPremium or Claim, and finally the closing of the window.
 * OnStart subscribes to window and expedition events, which lead back to Show; it reads the saved
 * state afresh and picks the pointer. The step ends once the expedition is completed and its
 * window closed, or at once if the record is already Completed at the start.
 */
#include "game/tutorial/SendExpeditionStep.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

std::string SendExpeditionStep::WaitsFor() const {
    const ExpeditionConfig* config = expeditionToSend.Get();
    return "the expedition " + (config ? config->name : std::string("?")) + " sent, returned and claimed";
}

// Gives -1 without a player or a record. That matches no named case in Show, so the default branch
// treats it as an expedition still to be selected.
int32_t SendExpeditionStep::State() const {
    if (!App::Player) return -1;
    const Expedition* expedition = App::Player->expeditions.GetDataByTemplateID(expeditionToSend.id, false);
    return expedition ? static_cast<int32_t>(expedition->state) : -1;
}

void SendExpeditionStep::OnStart() {
    // The step object belongs to the configuration and can be activated again, so whatever an
    // earlier run left is cleared first.
    closing_.reset();
    claimed_ = false;
    wasCompleted_ = false;
    if (State() == static_cast<int32_t>(ExpeditionState::Completed)) {
        Finish();
        return;
    }
    subscriptions_.Add(Events::OnWindowChanged, [this](WindowID id) {
        // wasCompleted_ holds what the last Show found, so closing the window after the claim
        // finishes the step without reading the record again.
        if (id == WindowID::Expeditions && wasCompleted_ && !TutorialWorld::IsOpened(WindowID::Expeditions)) {
            Finish();
            return;
        }
        Show();
    });
    subscriptions_.Add(Events::OnExpeditionCompleted, [this](uint64_t id) {
        // The claim itself completes the voyage for the tutorial: after a daily reset the
        // record starts over instead of staying Completed, and the step must not wait for that.
        if (id == expeditionToSend.id) claimed_ = true;
        Show();
    });
    auto refresh = [this](uint64_t) { Show(); };
    subscriptions_.Add(Events::OnExpeditionEnded, refresh);
    subscriptions_.Add(Events::OnExpeditionSkipped, refresh);
    subscriptions_.Add(Events::OnExpeditionStarted, refresh);
    Show();
}

void SendExpeditionStep::Show() {
    if (!IsRunning()) return;
    const int32_t state = State();
    const bool completed = claimed_ || state == static_cast<int32_t>(ExpeditionState::Completed);
    wasCompleted_ = completed;
    const ExpeditionConfig* config = expeditionToSend.Get();
    const std::string row = config ? config->name : std::string();
    if (!TutorialWorld::IsOpened(WindowID::Expeditions)) {
        if (completed) {
            Finish();
            return;
        }
        UITutorialVisualWidget::Show(TutorialWorld::AtMenu(WindowID::MenuExpeditions));
        return;
    }
    if (completed) {
        // Later events call Show again while the window is still open; the sub-step already
        // started must not be replaced by a second one.
        if (closing_) return;
        UITutorialVisualWidget::Clear();
        closing_ = std::make_unique<CloseWindowSubStep>(WindowID::Expeditions, [this] { Finish(); });
        closing_->Start();
        return;
    }
    switch (static_cast<ExpeditionState>(state)) {
        case ExpeditionState::ReadyForClaim:
            UITutorialVisualWidget::Show(TutorialWorld::AtControl(WindowID::Expeditions, row, "Claim"));
            break;
        case ExpeditionState::InProgress:
            UITutorialVisualWidget::Show(TutorialWorld::AtControl(WindowID::Expeditions, row, "SkipPremium"));
            break;
        default:
            if (TutorialWorld::IsOpened(WindowID::ShipListPopup))
                UITutorialVisualWidget::Clear();
            else
                UITutorialVisualWidget::Show(TutorialWorld::AtControl(WindowID::Expeditions, row, "Select"));
            break;
    }
}

void SendExpeditionStep::OnEnd() {
    subscriptions_.Clear();
    closing_.reset();
}

}  // namespace archipel
