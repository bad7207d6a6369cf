#pragma once

#include <cstdint>

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "core/items/Requirement.h"
#include "game/tutorial/TutorialConfig.h"

namespace archipel {

// Met once a tutorial has reached step `step` (its current step index is at least `step`), or is
// completed, disabled, missing or never started.
class TutorialStepRequirement : public PolyOf<TutorialStepRequirement, Requirement> {
public:
    ConfigRef<TutorialConfig> config;
    int32_t step = 0;

    bool IsMet() const override;

    template <class V>
    void Fields(V& v) {
        v("config", config);
        v("step", step);
    }
};

}  // namespace archipel
