#pragma once

#include "core/common/Poly.h"
#include "core/items/Requirement.h"

namespace archipel {

// A placeholder that is always met (an authored "no condition").
class NullRequirement : public PolyOf<NullRequirement, Requirement> {
public:
    bool IsMet() const override { return true; }

    template <class V>
    void Fields(V& /*v*/) {}
};

}  // namespace archipel
