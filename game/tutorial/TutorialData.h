#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/configs/BaseData.h"
#include "core/ui/WindowID.h"
#include "game/tutorial/TutorialConfig.h"

namespace archipel {

// The saved progress of one tutorial.
class TutorialData : public BaseDataOf<TutorialConfig> {
public:
    // Current step; the number of steps once the tutorial has run to its end.
    int32_t index = 0;
    bool isCompleted = false;
    // A counter the current step may use; reset whenever a step is loaded.
    double currentStepProgress = 0.0;

    // --- run time, not saved
    // Windows this run closed because a step still to come unlocks them.
    std::vector<WindowID> closedWindows;
    std::function<void(TutorialData&)> onComplete;
    // Told of every completed step with its index (the manager reports it).
    std::function<void(TutorialData&, int32_t)> stepCompleted;

    // Starts at the current step (refused, with an error, when completed).
    void Run(std::function<void(TutorialData&)> completed);
    void CloseRequiredWindows();
    void ReopenAllowedWindows();
    void LoadNextStep();
    void OnStepCompleted();
    // Completes the running step as if its action was done.
    void CompleteCurrentStep();
    // The step the record stands at, or none once past the last.
    TutorialStep* CurrentStep() const;

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("isCompleted", isCompleted);
        v("currentStepProgress", currentStepProgress);
        BaseFields(v);
        BaseProperties(v);
    }

private:
    // The windows still locked by the steps from the current one on.
    std::vector<WindowID> LockedWindows() const;
};

}  // namespace archipel
