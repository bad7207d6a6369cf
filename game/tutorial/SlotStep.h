#pragma once

#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "game/tutorial/TutorialStep.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

// The steps about the building on one plot: they name the plot, move the camera to it at start,
// show their pointer again whenever a building is selected or deselected, and may add a progress
// panel to it.
class SlotStep : public TutorialStep {
public:
    int32_t slotIndex = 0;
    float zoomIn = 0.0f;

protected:
    // Runs the pointer routine on every selection change and moves the camera to the plot; a kind
    // subscribes its own events before and shows its pointer after.
    void WatchSlot();
    virtual void Show() = 0;
    void OnEnd() override;
    // The options with the progress panel: the translated title and current of target.
    static DisplayOptions WithProgress(DisplayOptions options, const std::string& titleKey, double current,
                                       double target);

    Subscriptions subscriptions_;
};

}  // namespace archipel
