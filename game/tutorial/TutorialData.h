#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "game/tutorial/TutorialConfig.h"

namespace archipel {

// The saved progress of one tutorial.
class TutorialData : public BaseDataOf<TutorialConfig> {
public:
    // Current step; the number of steps once the tutorial has run to its end.
    int32_t index = 0;
    bool isCompleted = false;
    // A counter the current step may use; reset whenever a step is loaded.
    double currentStepProgress = 0.0;

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("isCompleted", isCompleted);
        v("currentStepProgress", currentStepProgress);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
