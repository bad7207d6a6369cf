#include "game/tutorial/TutorialKinds.h"

#include "core/common/Poly.h"
#include "core/items/Requirement.h"
#include "game/tutorial/TutorialCompletedRequirement.h"
#include "game/tutorial/TutorialStepRequirement.h"

namespace archipel {

void RegisterTutorialKinds() {
    PolyKinds<Requirement>::Register<TutorialCompletedRequirement>();
    PolyKinds<Requirement>::Register<TutorialStepRequirement>();
}

}  // namespace archipel
