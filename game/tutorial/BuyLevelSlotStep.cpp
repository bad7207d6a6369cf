/*
 * Points at a plot until it is bought, finishing at once when it already is.
 */
#include "game/tutorial/BuyLevelSlotStep.h"

#include "core/app/Events.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

std::string BuyLevelSlotStep::WaitsFor() const {
    return "buying plot " + std::to_string(slotIndex);
}

void BuyLevelSlotStep::OnStart() {
    if (TutorialWorld::IsSlotBought(slotIndex)) {
        Finish();
        return;
    }
    // Purchases of other plots are reported too and must not end the step.
    subscriptions_.Add(Events::OnLevelSlotBought, [this](int32_t index) {
        if (index == slotIndex) Finish();
    });
    TutorialWorld::FocusSlot(slotIndex, zoomIn);
    Show();
}

void BuyLevelSlotStep::Show() {
    UITutorialVisualWidget::Show(TutorialWorld::AtSlot(slotIndex, false));
}

void BuyLevelSlotStep::OnEnd() {
    subscriptions_.Clear();
}

}  // namespace archipel
