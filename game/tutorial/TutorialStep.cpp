#include "game/tutorial/TutorialStep.h"

#include "core/ui/WindowManager.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/UITutorialVisualWidget.h"

namespace archipel {

void TutorialStep::Activate(TutorialData& running, std::function<void()> completed) {
    data = &running;
    onCompleted = std::move(completed);
    if (auto* windows = WindowManager::Instance()) windows->BlockOpening = blockWindowOpening;
    OnStart();
}

void TutorialStep::Complete(bool sendEvents) {
    // One activation completes once: a late event or a second skip must not grant the reward
    // again or clear what the next step has set up.
    if (!data) return;
    OnEnd();
    if (complitionReward) {
        if (grantReward)
            grantReward(*complitionReward);
        else
            complitionReward->Execute();
    }
    data = nullptr;
    if (auto* windows = WindowManager::Instance()) windows->BlockOpening = false;
    UITutorialVisualWidget::Clear();
    auto callback = std::move(onCompleted);
    onCompleted = nullptr;
    if (sendEvents && callback) callback();
}

}  // namespace archipel
