/*
 * Enters the framework's requirement kinds in the static PolyKinds<Requirement> table, so it takes
 * no argument and changes state shared by the whole program.
 */
#include "core/items/RequirementKinds.h"

#include "core/common/Poly.h"
#include "core/items/ItemRequirement.h"
#include "core/items/NullRequirement.h"
#include "core/items/Requirement.h"
#include "core/items/WindowRequirement.h"

namespace archipel {

void RegisterRequirementKinds() {
    PolyKinds<Requirement>::Register<NullRequirement>();
    PolyKinds<Requirement>::Register<ItemRequirement>();
    PolyKinds<Requirement>::Register<WindowRequirement>();
}

}  // namespace archipel
