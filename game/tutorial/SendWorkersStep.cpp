/*
 * Counts workers leaving one plot's building and ends the step when enough have gone. Each counted
 * departure raises currentStepProgress in the tutorial's record, and Show redraws the pointer and
 * progress panel from that number. The base class redraws on selection changes and moves the
 * camera.
 */
#include "game/tutorial/SendWorkersStep.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/save/Player.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

std::string SendWorkersStep::WaitsFor() const {
    return "sending " + std::to_string(count) + " workers from plot " + std::to_string(slotIndex);
}

void SendWorkersStep::OnStart() {
    subscriptions_.Add(Events::OnWorkerSent, [this](GeneratorSlot& slot) {
        if (!IsRunning() || !App::Player) return;
        // Only workers of this step's building count.
        if (&slot != App::Player->generators.GetGeneratorSlotByIndex(slotIndex)) return;
        data->currentStepProgress += 1.0;
        // With count 3, the third departure brings progress to 3.0 and finishes the step;
        // returning here skips redrawing the pointer for a finished step.
        if (data->currentStepProgress >= static_cast<double>(count)) {
            Finish();
            return;
        }
        Show();
    });
    WatchSlot();
    Show();
}

void SendWorkersStep::Show() {
    if (!IsRunning()) return;
    const bool slotPlaced = App::Player && App::Player->generators.GetGeneratorSlotByIndex(slotIndex);
    if (!TutorialWorld::SlotObject(slotIndex) || !TutorialWorld::SlotGenerator(slotIndex) || !slotPlaced) {
        Log::Err("Components are null");
        UITutorialVisualWidget::Clear();
        return;
    }
    DisplayOptions options = TutorialWorld::AtSlot(slotIndex, false);
    // Copied so that the lambda captures the plot number and not the step itself.
    const int32_t index = slotIndex;
    // Only while goods wait for a worker.
    options.customShowAction = [index] {
        // Looked up on each call, so the check follows whatever building the plot holds then. An
        // amount of 0.9 hides the pointer, 1.0 shows it.
        const Generator* generator = TutorialWorld::SlotGenerator(index);
        return generator && generator->producedAmount >= 1.0;
    };
    UITutorialVisualWidget::Show(
        WithProgress(options, "tut_task_send_workers", data->currentStepProgress, count));
}

}  // namespace archipel
