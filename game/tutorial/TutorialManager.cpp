/*
 * Starts and ends tutorials and answers whether they are done, with the running one held in
 * currentTutorial. Run finds or creates the record, makes it current and passes it a callback to
 * OnTutorialComplete, which clears currentTutorial and announces the end. CompleteTutorial ends a
 * tutorial without playing its remaining steps. With runTutorials off, Run does nothing and the
 * completion queries return true. TutorialHelper applies all this to the initial tutorial and
 * tries to start it when the level animation completes.
 */
#include "game/tutorial/TutorialManager.h"

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/save/Player.h"
#include "engine/Engine.h"

namespace archipel {

namespace {
// Runs during static initialisation, so that an engine static reset also clears an initial
// tutorial named in code.
const bool tutorialHelperRegistered = [] {
    engine::Engine::AddStaticReset([] { TutorialHelper::SetInitialTut(nullptr); });
    return true;
}();
}  // namespace

void TutorialManager::OnInitializationComplete() {
    if (runTutorials) return;
    // With tutorials switched off, the loaded records are marked finished; the index moves to the
    // end only where the config can still be found.
    for (auto& [id, data] : datas) {
        data.isCompleted = true;
        if (const TutorialConfig* config = data.Config()) data.index = config->StepCount();
    }
}

void TutorialManager::CompleteTutorial(const TutorialConfig* config) {
    if (!config) return;
    TutorialData* data = GetDataByTemplateID(config->id, false);
    if (!data) data = CreateData(config->id, true);
    if (data->isCompleted) return;
    // Must come before the index changes, because CurrentStep finds the step through the index.
    if (TutorialStep* step = data->CurrentStep(); step && step->IsRunning()) step->Complete(false);
    data->index = config->StepCount();
    data->currentStepProgress = 0.0;
    // The record's callback is dropped and OnTutorialComplete is called directly below, so the end
    // is announced only for a tutorial that was running.
    const bool running = currentTutorial == data;
    data->onComplete = nullptr;
    // The index already stands past the last step, so no step remains that could keep a window
    // locked.
    data->ReopenAllowedWindows();
    data->isCompleted = true;
    if (running) OnTutorialComplete(*data);
}

bool TutorialManager::IsCompleted(const TutorialConfig* config) {
    if (!runTutorials || !config || !config->isEnabled) return true;
    const TutorialData* data = GetDataByTemplateID(config->id, false);
    return !data || data->isCompleted;
}

bool TutorialManager::IsStepCompleted(const TutorialConfig* config, int32_t stepIndex) {
    if (!runTutorials || !config || !config->isEnabled) return true;
    const TutorialData* data = GetDataByTemplateID(config->id, false);
    if (!data || data->isCompleted) return true;
    // True as soon as the step is reached: an index of 3 gives true for step 3 and false for step
    // 4.
    return data->index >= stepIndex;
}

bool TutorialManager::IsActive(const TutorialConfig* config) const {
    return config && currentTutorial && currentTutorial->Config() == config;
}

TutorialStep* TutorialManager::CurrentStep() const {
    return currentTutorial ? currentTutorial->CurrentStep() : nullptr;
}

void TutorialManager::Run(const TutorialConfig* config, bool forceRun) {
    if (!runTutorials || !config || !config->isEnabled) return;
    if (currentTutorial && !forceRun) {
        const TutorialConfig* running = currentTutorial->Config();
        Log::Err("Can't run tutorial [" + config->title + "], another tutorial [" +
                 (running ? running->title : std::string()) + "] is already running");
        return;
    }
    TutorialData* data = GetDataByTemplateID(config->id, false);
    if (!data) data = CreateData(config->id, true);
    if (forceRun) {
        // A forced run first ends the step of the tutorial it displaces, then any running step of
        // its own record, before rewinding to step 0.
        if (currentTutorial && currentTutorial != data)
            if (TutorialStep* step = currentTutorial->CurrentStep()) step->Complete(false);
        if (TutorialStep* step = data->CurrentStep(); step && step->IsRunning()) step->Complete(false);
        data->index = 0;
        data->isCompleted = false;
    }
    // Checked before the record becomes the running tutorial: a completed tutorial is never
    // left counted as active.
    if (data->isCompleted) {
        Log::Err("Tutorial already comlpeted");
        return;
    }
    // Set before the event is raised, so listeners already see this tutorial as active.
    currentTutorial = data;
    data->stepCompleted = [](TutorialData& record, int32_t step) {
        const TutorialConfig* c = record.Config();
        if (stepCompletedAnalytics) stepCompletedAnalytics(c ? c->title : std::string(), step);
    };
    Events::OnTutorialStarted.Raise();
    data->Run([this](TutorialData& record) { OnTutorialComplete(record); });
}

void TutorialManager::OnTutorialComplete(TutorialData& data) {
    const TutorialConfig* config = data.Config();
    Log::Msg("Tutorial comlpeted! [" + (config ? config->title : std::string()) + "]");
    // Cleared before the event, so a listener may start another tutorial without Run refusing it.
    if (currentTutorial == &data) currentTutorial = nullptr;
    Events::OnTutorialCompleted.Raise();
    if (completedAnalytics) completedAnalytics();
}

void TutorialManager::SkipCurrentStep() {
    if (!currentTutorial) return;
    TutorialStep* step = currentTutorial->CurrentStep();
    if (!step) return;
    if (!step->IsRunning()) return;
    // The skip is announced before the tutorial moves on: the skipped step's dialog goes away
    // then, and the next step's own dialog is not taken down with it.
    auto moveOn = step->onCompleted;
    // The callback was copied above and is called by hand after the event, which keeps the order:
    // end the step, announce the skip, move on.
    step->Complete(false);
    Events::OnTutorialStepSkipped.Raise();
    if (moveOn) moveOn();
}

const TutorialConfig* TutorialHelper::InitialTut() {
    (void)tutorialHelperRegistered;
    // One named in code (a test, a tool) stands before the scene's.
    if (initialTutorial_) return initialTutorial_;
    return instance_ ? instance_->initialTutorial.Get() : nullptr;
}

bool TutorialHelper::IsInitialCompleted() {
    // Without a player the initial tutorial counts as completed, while the running checks below
    // return false.
    return !App::Player || App::Player->tutorial.IsCompleted(InitialTut());
}

bool TutorialHelper::IsInitialStepCompleted(int32_t stepIndex) {
    return !App::Player || App::Player->tutorial.IsStepCompleted(InitialTut(), stepIndex);
}

bool TutorialHelper::IsInitialRunning() {
    return App::Player && App::Player->tutorial.IsActive(InitialTut());
}

bool TutorialHelper::IsAnyRunning() {
    return App::Player && App::Player->tutorial.IsAnyActive();
}

void TutorialHelper::RunInitial() {
    if (!App::Player) return;
    const TutorialConfig* initial = InitialTut();
    if (!initial || App::Player->tutorial.IsCompleted(initial)) return;
    App::Player->tutorial.Run(initial, false);
}

void TutorialHelper::Awake() {
    instance_ = this;
}

void TutorialHelper::OnEnable() {
    levelAnimationComplete_ = Subscription(Events::OnLevelAnimationComplete, [] { RunInitial(); });
}

void TutorialHelper::OnDisable() {
    // Assigning an empty subscription releases the one made in OnEnable.
    levelAnimationComplete_ = Subscription();
}

void TutorialHelper::OnDestroy() {
    // A newer helper may have taken over in its Awake; destroying the older one must not clear
    // that.
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace archipel
