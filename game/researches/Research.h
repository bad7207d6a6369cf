#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "game/researches/ResearchConfig.h"

namespace archipel {

// The saved progress of one research.
class Research : public BaseDataOf<ResearchConfig> {
public:
    int32_t level = 0;
    // Points toward the current level's threshold.
    int32_t expPoints = 0;

    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("expPoints", expPoints);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
