#pragma once

#include <vector>

#include "core/common/Poly.h"
#include "core/items/Requirement.h"

namespace archipel {

// Conditions that must all hold (a window's open requirements, an avatar's buy requirement).
class RequirementsList {
public:
    // Entries may be missing (an authored null): they are skipped with a warning.
    std::vector<Poly<Requirement>> requirements;

    // True when every present entry is met; the walk stops at the first unmet one.
    bool AreMet() const;

    template <class V>
    void Fields(V& v) {
        v("requirements", requirements);
    }
};

}  // namespace archipel
