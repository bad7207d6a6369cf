#pragma once

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// The authored definition of a building kind; its id is the template id of Generator records.
class GeneratorConfig : public ConfigOf<GeneratorConfig> {
public:
    template <class V>
    void Fields(V& /*v*/) {}
};

}  // namespace archipel
