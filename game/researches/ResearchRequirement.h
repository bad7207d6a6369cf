#pragma once

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "core/items/Requirement.h"
#include "game/researches/ResearchConfig.h"

namespace archipel {

// Met once a research is completed: its record's level has reached the number of thresholds.
// A research without a record is not completed.
class ResearchRequirement : public PolyOf<ResearchRequirement, Requirement> {
public:
    ConfigRef<ResearchConfig> research;

    bool IsMet() const override;

    template <class V>
    void Fields(V& v) {
        v("research", research);
    }
};

}  // namespace archipel
