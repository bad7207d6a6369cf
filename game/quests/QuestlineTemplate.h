#pragma once

#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// A quest line: an ordered list of quest tasks played from the first.
class QuestlineTemplate : public ConfigOf<QuestlineTemplate> {
public:
    // The line's name in analytics.
    std::string title;

    template <class V>
    void Fields(V& v) {
        v("title", title);
    }
};

}  // namespace archipel
