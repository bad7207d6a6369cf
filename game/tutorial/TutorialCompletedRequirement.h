#pragma once

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "core/items/Requirement.h"
#include "game/tutorial/TutorialConfig.h"

namespace archipel {

// Met once a tutorial is completed. A tutorial that is missing, disabled or never started counts
// as completed, as the tutorial manager counts it.
class TutorialCompletedRequirement : public PolyOf<TutorialCompletedRequirement, Requirement> {
public:
    ConfigRef<TutorialConfig> config;

    bool IsMet() const override;

    template <class V>
    void Fields(V& v) {
        v("config", config);
    }
};

}  // namespace archipel
