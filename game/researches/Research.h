#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "core/items/Price.h"
#include "game/researches/ResearchConfig.h"

namespace archipel {

// The saved progress of one research.
class Research : public BaseDataOf<ResearchConfig> {
public:
    int32_t level = 0;
    // Points toward the current level's threshold; the last threshold once completed.
    int32_t expPoints = 0;

    // expPoints / the current threshold, clamped to 0 ... 1 (1 once completed).
    float Progress() const;
    Price BuyPrice() const;
    int32_t CurrentExpThreshold() const;
    // Points still missing to the current threshold (0 once completed).
    int32_t MissingExp() const;
    bool IsCompleted() const;
    bool CanBeBought() const;
    void OnDataLoaded() override;

    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("expPoints", expPoints);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
