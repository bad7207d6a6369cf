#pragma once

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
};

}  // namespace archipel
