/*
 * Moves one tutorial record through its steps. Run closes the windows that remaining steps will
 * unlock, then LoadNextStep activates the step at index; its completion callback, OnStepCompleted,
 * advances index and loads again until the list is exhausted. On each load, windows that no
 * remaining step unlocks are opened again.
 */
#include "game/tutorial/TutorialData.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/app/Log.h"
#include "core/ui/WindowManager.h"

namespace archipel {

namespace {
void AddOnce(std::vector<WindowID>& list, WindowID id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}
}  // namespace

TutorialStep* TutorialData::CurrentStep() const {
    const TutorialConfig* config = Config();
    if (!config || index < 0 || index >= config->StepCount()) return nullptr;
    return config->steps[static_cast<size_t>(index)].get();
}

void TutorialData::Run(std::function<void(TutorialData&)> completed) {
    if (isCompleted) {
        Log::Err("Tutorial already comlpeted");
        return;
    }
    onComplete = std::move(completed);
    // Must precede LoadNextStep, which reopens windows from the closedWindows list filled here.
    CloseRequiredWindows();
    LoadNextStep();
}

std::vector<WindowID> TutorialData::LockedWindows() const {
    std::vector<WindowID> locked;
    const TutorialConfig* config = Config();
    if (!config) return locked;
    // The current step's windows still count as locked and open only once index has passed it.
    // With index 1, step 1 unlocking A and step 2 unlocking A and B, the result is A, B; at index
    // 2 it is still A, B, and at index 3 it is empty.
    for (int32_t i = std::max(index, 0); i < config->StepCount(); ++i)
        if (const auto& step = config->steps[static_cast<size_t>(i)])
            for (WindowID id : step->windowsToUnlock) AddOnce(locked, id);
    return locked;
}

void TutorialData::CloseRequiredWindows() {
    closedWindows = LockedWindows();
    if (auto* windows = WindowManager::Instance())
        for (WindowID id : closedWindows) windows->Close(id, true);
}

void TutorialData::ReopenAllowedWindows() {
    const std::vector<WindowID> locked = LockedWindows();
    auto* windows = WindowManager::Instance();
    std::vector<WindowID> stillClosed;
    for (WindowID id : closedWindows) {
        if (std::find(locked.begin(), locked.end(), id) != locked.end()) {
            stillClosed.push_back(id);
            continue;
        }
        if (windows) {
            // A step may block opening; unlocking a window is the tutorial's own doing.
            const bool blocked = windows->BlockOpening;
            windows->BlockOpening = false;
            windows->Open(id);
            windows->BlockOpening = blocked;
        }
    }
    closedWindows = std::move(stillClosed);
}

void TutorialData::LoadNextStep() {
    currentStepProgress = 0.0;
    ReopenAllowedWindows();
    const TutorialConfig* config = Config();
    if (config && index >= 0 && index < config->StepCount()) {
        Log::Msg(fmt::format("Tutorial[{0}] step[{1}] starting", config->title, index));
        if (TutorialStep* step = CurrentStep()) {
            // A step may finish inside its own OnStart, which runs OnStepCompleted and loads the
            // next step before this call returns. Nothing after it may rely on the old index.
            step->Activate(*this, [this] { OnStepCompleted(); });
            return;
        }
        // An empty entry in the list is passed over.
        OnStepCompleted();
        return;
    }
    // Reached past the last step, and also when the configuration is gone or index is negative.
    isCompleted = true;
    if (config) index = config->StepCount();
    if (onComplete) {
        // Moved out before the call, so the callback fires once and may set a new onComplete by
        // running this record again.
        auto callback = std::move(onComplete);
        onComplete = nullptr;
        callback(*this);
    }
}

void TutorialData::OnStepCompleted() {
    const TutorialConfig* config = Config();
    const std::string title = config ? config->title : std::string();
    Log::Msg(fmt::format("Tutorial[{0}] step[{1}] completed", title, index));
    if (stepCompleted) stepCompleted(*this, index);
    index += 1;
    LoadNextStep();
}

void TutorialData::CompleteCurrentStep() {
    // Passing true fires the step's callback, so the record moves on through OnStepCompleted.
    if (TutorialStep* step = CurrentStep(); step && step->IsRunning()) step->Complete(true);
}

}  // namespace archipel
