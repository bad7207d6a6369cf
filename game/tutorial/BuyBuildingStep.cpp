/*
 * Leads the player to put a building of a given kind on a given plot. OnStart publishes the kind,
 * finishes at once if the plot is occupied, and otherwise subscribes to plot, window and purchase
 * events. Plot and window events make Show choose the pointer again, while the purchase handler
 * completes the step.
 */
#include "game/tutorial/BuyBuildingStep.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/Finite.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

namespace {
// The initialiser exists for its side effect: it registers a reset that puts the shared kind back
// to 0, which means any.
const bool buyBuildingStepRegistered = [] {
    engine::Engine::AddStaticReset([] { BuyBuildingStep::REQUIRED_CONFIG = 0; });
    return true;
}();
}  // namespace

std::string BuyBuildingStep::WaitsFor() const {
    const GeneratorConfig* config = generatorConfig.Get();
    return "building " + (config ? config->name : std::string("?")) + " on plot " + std::to_string(slotIndex);
}

void BuyBuildingStep::OnStart() {
    (void)buyBuildingStepRegistered;
    // Set before the occupied check, so it changes even when the step finishes at once.
    REQUIRED_CONFIG = generatorConfig.id;
    if (TutorialWorld::SlotGenerator(slotIndex)) {
        Finish();
        return;
    }
    subscriptions_.Add(Events::OnLevelSlotBought, [this](int32_t index) {
        if (index == slotIndex) Show();
    });
    subscriptions_.Add(Events::OnWindowOpen, [this](WindowID) { Show(); });
    subscriptions_.Add(Events::OnWindowClosed, [this](WindowID) { Show(); });
    subscriptions_.Add(Events::OnGeneratorBought, [this](Generator& bought) {
        Generator* standing = TutorialWorld::SlotGenerator(slotIndex);
        // The event carries no plot, so the plot itself is looked up. The bonus is given only in
        // this handler, so a plot already occupied at the start gets none.
        if (!standing || standing->templateID != generatorConfig.id) return;
        bought.producedAmount = Finite::Amount(bought.producedAmount + addOnStartToProducedResource);
        Finish();
    });
    TutorialWorld::FocusSlot(slotIndex, zoomIn, offset);
    Show();
}

void BuyBuildingStep::Show() {
    if (!IsRunning()) return;
    const GeneratorConfig* config = generatorConfig.Get();
    if (TutorialWorld::IsOpened(WindowID::BuildingSelectionPopup)) {
        auto* windows = TutorialWorld::Windows();
        UIWindow* popup = windows ? windows->Get(WindowID::BuildingSelectionPopup) : nullptr;
        if (!config || !popup || !popup->FindButton(config->name)) {
            // The list does not offer the kind: waiting would never end.
            UITutorialVisualWidget::Clear();
            // Skipping goes through the tutorial while this is its current step; otherwise the
            // step just finishes itself.
            if (App::Player && App::Player->tutorial.CurrentStep() == this)
                App::Player->tutorial.SkipCurrentStep();
            else
                Finish();
            return;
        }
        UITutorialVisualWidget::Show(
            TutorialWorld::AtControl(WindowID::BuildingSelectionPopup, config->name, config->name));
        return;
    }
    UITutorialVisualWidget::Show(TutorialWorld::AtSlot(slotIndex, false));
}

void BuyBuildingStep::OnEnd() {
    subscriptions_.Clear();
}

}  // namespace archipel
