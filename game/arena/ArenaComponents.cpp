/*
 * Tells the component factory it is given about the arena's component types, with one Register
 * call per type. The function keeps no state and does nothing else, so a component type added to
 * this list becomes known only to factories passed in afterwards.
 */
#include "game/arena/ArenaComponents.h"

#include "engine/ComponentFactory.h"
#include "game/arena/AnimationClipPlayer.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/ArenaEnemySpawnBorder.h"
#include "game/arena/ArenaFxComponent.h"
#include "game/arena/AttackEventHandlerComponent.h"
#include "game/arena/ArenaSpawnAreaComponent.h"
#include "game/arena/BaseAttackComponent.h"
#include "game/arena/ProjectileAttackComponent.h"
#include "game/arena/ProjectileComponent.h"
#include "game/arena/UnitColorComponent.h"
#include "game/arena/UnitController.h"
#include "game/arena/UnitHealthBarComponent.h"
#include "game/arena/UnitSquadComponent.h"
#include "game/arena/UIArenaMainUI.h"
#include "game/arena/UIMissingUnitsPopup.h"
#include "game/arena/UIResultPopup.h"

namespace archipel {

void RegisterArenaComponents(engine::ComponentFactory& factory) {
    factory.Register<AnimationClipPlayer>();
    factory.Register<ArenaComponent>();
    factory.Register<ArenaEnemySpawnBorder>();
    factory.Register<ArenaFxComponent>();
    factory.Register<AttackEventHandlerComponent>();
    factory.Register<ArenaSpawnAreaComponent>();
    factory.Register<BaseAttackComponent>();
    factory.Register<ProjectileAttackComponent>();
    factory.Register<ProjectileComponent>();
    // UnitBodyElement, UIArenaUnitSlots and UIUnitLeftCount have no include under their own names
    // above. Their declarations arrive through the other arena headers, so an include that looks
    // unneeded may be what keeps this list building.
    factory.Register<UnitBodyElement>();
    factory.Register<UnitColorComponent>();
    factory.Register<UnitController>();
    factory.Register<UnitHealthBarComponent>();
    factory.Register<UnitSquadComponent>();
    factory.Register<UIArenaMainUI>();
    factory.Register<UIArenaUnitSlots>();
    factory.Register<UIUnitLeftCount>();
    factory.Register<UIMissingUnitsPopup>();
    factory.Register<UIResultPopup>();
}

}  // namespace archipel
