#pragma once

#include "core/configs/BaseTemplate.h"

namespace archipel {

// One island as authored in the islands configuration.
class LevelTemplate : public BaseTemplate {
public:
    template <class V>
    void Fields(V& v) {
        BaseTemplate::Fields(v);
    }
};

}  // namespace archipel
