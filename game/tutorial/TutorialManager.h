#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/configs/ConfigRef.h"
#include "core/configs/DataHolder.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialData.h"

namespace archipel {

// One progress record per tutorial configuration; runs at most one tutorial at a time.
class TutorialManager : public DataHolder<TutorialData, TutorialConfig> {
public:
    // The analytics of the tutorial, reported through the game's analytics catalogue: a completed
    // step (the tutorial's title and the step index) and a completed tutorial. Installed by the
    // host; while empty nothing is reported.
    static inline std::function<void(const std::string& tutorialName, int32_t step)> stepCompletedAnalytics;
    static inline std::function<void()> completedAnalytics;

    // Off, every tutorial counts as completed from the player's start (set by the host).
    static inline bool runTutorials = true;

    // The running tutorial, if any.
    TutorialData* currentTutorial = nullptr;

    void OnInitializationComplete() override;
    // Marks a tutorial completed at once (the testers' tool): its running step ends without
    // reward, its windows open again and the pointer and the dialog go away.
    void CompleteTutorial(const TutorialConfig* config);

    bool IsAnyActive() const { return currentTutorial != nullptr; }
    // True when the configuration is missing or disabled, has no record, or its record is
    // completed.
    bool IsCompleted(const TutorialConfig* config);
    // True when the configuration is missing or disabled; for a record that is not completed,
    // whether it has reached the step; otherwise (no record, or completed) true.
    bool IsStepCompleted(const TutorialConfig* config, int32_t stepIndex);
    // The running tutorial is this one.
    bool IsActive(const TutorialConfig* config) const;

    // Starts or resumes a tutorial. A completed one is never made the running tutorial; with
    // `forceRun` it starts over from its first step.
    void Run(const TutorialConfig* config, bool forceRun);
    // Completes the running step as if its action was done, then announces the skip.
    void SkipCurrentStep();
    // The running tutorial's step, or none.
    TutorialStep* CurrentStep() const;

private:
    void OnTutorialComplete(TutorialData& data);
};

// The scene object that names the initial tutorial: the one that other features wait for. It
// starts that tutorial whenever an island's intro has finished.
class TutorialHelper : public engine::ComponentOf<TutorialHelper, MonoBase> {
public:
    ConfigRef<TutorialConfig> initialTutorial;

    // The initial tutorial, or none when nothing names one.
    static const TutorialConfig* InitialTut();
    // Names the initial tutorial without a scene object (tests, tools).
    static void SetInitialTut(const TutorialConfig* config) { initialTutorial_ = config; }
    static TutorialHelper* Instance() { return instance_; }

    // The player's answers for the initial tutorial (true without a player or an initial
    // tutorial: a missing tutorial gates nothing).
    static bool IsInitialCompleted();
    static bool IsInitialStepCompleted(int32_t stepIndex);
    // The initial tutorial is the running one.
    static bool IsInitialRunning();
    // Some tutorial is running.
    static bool IsAnyRunning();
    // Runs the initial tutorial when it is not completed.
    static void RunInitial();

    template <class V>
    void Fields(V& v) {
        v("initialTutorial", initialTutorial);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline const TutorialConfig* initialTutorial_ = nullptr;
    static inline TutorialHelper* instance_ = nullptr;
    Subscription levelAnimationComplete_;
};

}  // namespace archipel
