#include "core/items/RequirementKinds.h"

#include "core/common/Poly.h"
#include "core/items/ItemRequirement.h"
#include "core/items/NullRequirement.h"
#include "core/items/Requirement.h"
#include "core/items/ResearchRequirement.h"
#include "core/items/TutorialCompletedRequirement.h"
#include "core/items/TutorialStepRequirement.h"
#include "core/items/WindowRequirement.h"

namespace archipel {

void RegisterRequirementKinds() {
    PolyKinds<Requirement>::Register<NullRequirement>();
    PolyKinds<Requirement>::Register<ItemRequirement>();
    PolyKinds<Requirement>::Register<TutorialCompletedRequirement>();
    PolyKinds<Requirement>::Register<TutorialStepRequirement>();
    PolyKinds<Requirement>::Register<WindowRequirement>();
    PolyKinds<Requirement>::Register<ResearchRequirement>();
}

}  // namespace archipel
