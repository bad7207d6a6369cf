/*
 * Registers the production side's component types with the given factory. The building window's
 * own components are registered separately, and GeneratorComponent is absent because it is a plain
 * class, not an engine component.
 */
#include "game/generators/GeneratorComponents.h"

#include "engine/ComponentFactory.h"
#include "game/generators/Agent.h"
#include "game/generators/BuildingParts.h"
#include "game/generators/GeneratorSlot.h"
#include "game/generators/UIBarrackPopup.h"
#include "game/generators/Movement.h"
#include "game/generators/TapController.h"
#include "game/generators/UIClaimGenerator.h"
#include "game/generators/UIOfflineIncomePopup.h"
#include "game/generators/WorkerController.h"

namespace archipel {

void RegisterGeneratorComponents(engine::ComponentFactory& factory) {
    factory.Register<GeneratorSlot>();
    factory.Register<UIBarrackPopup>();
    factory.Register<UIClaimGenerator>();
    factory.Register<BuildingElement>();
    factory.Register<BuildingTweenTarget>();
    factory.Register<BuildingClaimAnimation>();
    factory.Register<DisableOtherElement>();
    factory.Register<RoadComponent>();
    factory.Register<WorkerController>();
    // WorkerNavigation, like UIHoldProgressWidget, TouchAnimation and PortComponent below, has no
    // include of its own name; its declaration arrives through one of the headers above.
    factory.Register<WorkerNavigation>();
    factory.Register<TapController>();
    factory.Register<UIHoldProgressWidget>();
    factory.Register<TouchAnimation>();
    factory.Register<PortComponent>();
    factory.Register<Agent>();
    factory.Register<Movement>();
    factory.Register<UIOfflineIncomePopup>();
}

}  // namespace archipel
