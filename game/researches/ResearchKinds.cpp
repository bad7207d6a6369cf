/*
 * Registers ResearchRequirement as a kind of Requirement, so it can be created through the
 * polymorphic registry.
 */
#include "game/researches/ResearchKinds.h"

#include "core/common/Poly.h"
#include "core/items/Requirement.h"
#include "game/researches/ResearchRequirement.h"

namespace archipel {

void RegisterResearchKinds() {
    PolyKinds<Requirement>::Register<ResearchRequirement>();
}

}  // namespace archipel
