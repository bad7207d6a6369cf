#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/Poly.h"
#include "core/configs/ScriptableConfig.h"
#include "game/tutorial/TutorialStep.h"

namespace archipel {

// An authored tutorial: an ordered list of steps.
class TutorialConfig : public ConfigOf<TutorialConfig> {
public:
    // Shown in logs and sent to analytics.
    std::string title;
    // A disabled tutorial never runs and counts as completed.
    bool isEnabled = true;
    // In play order.
    std::vector<Poly<TutorialStep>> steps;

    bool IsEnabled() const { return isEnabled; }
    const std::string& Title() const { return title; }
    const std::vector<Poly<TutorialStep>>& Steps() const { return steps; }
    int32_t StepCount() const { return static_cast<int32_t>(steps.size()); }
    // The step at the index; none (with an error) outside the list.
    TutorialStep* GetStep(int32_t stepIndex) const;
    // Runs the tutorial from its first step even when it is completed.
    void ForceRun() const;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("isEnabled", isEnabled);
        v("steps", steps);
    }
};

}  // namespace archipel
