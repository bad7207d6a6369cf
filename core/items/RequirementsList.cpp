/*
 * Combines the conditions with a logical and, so a list that is empty or holds only nulls is met.
 */
#include "core/items/RequirementsList.h"

#include "core/app/Log.h"

namespace archipel {

bool RequirementsList::AreMet() const {
    for (const auto& requirement : requirements) {
        if (!requirement) {
            Log::Wrn("NULL requirement in list");
            continue;
        }
        if (!requirement->IsMet()) return false;
    }
    return true;
}

}  // namespace archipel
