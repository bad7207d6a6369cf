/*
 * Shared parts of the steps tied to one plot: following selection changes, focusing the camera and
 * filling in a progress panel. WatchSlot adds subscriptions that OnEnd drops, so their handlers do
 * not outlast the step.
 */
#include "game/tutorial/SlotStep.h"

#include "core/app/Events.h"
#include "core/language/Lang.h"
#include "game/tutorial/TutorialWorld.h"
// The generator slot kind is named through the composition root; the tutorial includes no feature.
#include "core/save/Player.h"

namespace archipel {

void SlotStep::WatchSlot() {
    subscriptions_.Add(Events::OnGeneratorSelected, [this](GeneratorSlot&) { Show(); });
    subscriptions_.Add(Events::OnGeneratorDeselected, [this](GeneratorSlot&) { Show(); });
    TutorialWorld::FocusSlot(slotIndex, zoomIn);
}

void SlotStep::OnEnd() {
    subscriptions_.Clear();
}

// Takes the options by value, so the caller's own copy stays without the panel.
DisplayOptions SlotStep::WithProgress(DisplayOptions options, const std::string& titleKey, double current,
                                      double target) {
    options.showProgress = true;
    options.progressTitle = Lang::GetText(titleKey);
    options.currentProgress = current;
    options.targetProgress = target;
    return options;
}

}  // namespace archipel
