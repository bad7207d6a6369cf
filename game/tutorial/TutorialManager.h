#pragma once

#include <cstdint>

#include "core/configs/DataHolder.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialData.h"

namespace archipel {

// One progress record per tutorial configuration; runs at most one tutorial at a time.
class TutorialManager : public DataHolder<TutorialData, TutorialConfig> {
public:
    // The running tutorial, if any.
    TutorialData* currentTutorial = nullptr;

    bool IsAnyActive() const { return currentTutorial != nullptr; }
    // True when the configuration is missing or disabled, has no record, or its record is
    // completed.
    bool IsCompleted(const TutorialConfig* config);
    // True when the configuration is missing or disabled; for a record that is not completed,
    // whether it has reached the step; otherwise (no record, or completed) true.
    bool IsStepCompleted(const TutorialConfig* config, int32_t stepIndex);
    // The running tutorial is this one.
    bool IsActive(const TutorialConfig* config) const;
};

// Names the initial tutorial: the one that other features wait for.
class TutorialHelper {
public:
    // The initial tutorial, or none when nothing named one.
    static const TutorialConfig* InitialTut() { return initialTutorial_; }
    static void SetInitialTut(const TutorialConfig* config) { initialTutorial_ = config; }

    // The player's answers for the initial tutorial (true without a player or an initial
    // tutorial: a missing tutorial gates nothing).
    static bool IsInitialCompleted();
    static bool IsInitialStepCompleted(int32_t stepIndex);
    // Some tutorial is running.
    static bool IsAnyRunning();

private:
    static inline const TutorialConfig* initialTutorial_ = nullptr;
};

}  // namespace archipel
