#pragma once

#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// An authored tutorial: an ordered list of steps.
class TutorialConfig : public ConfigOf<TutorialConfig> {
public:
    // Shown in logs and sent to analytics.
    std::string title;
    // A disabled tutorial never runs and counts as completed.
    bool isEnabled = true;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("isEnabled", isEnabled);
    }
};

}  // namespace archipel
