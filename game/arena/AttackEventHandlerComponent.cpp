/*
 * Forwards an animation event to the controller found by climbing the parents, and drops it when
 * there is none.
 */
#include "game/arena/AttackEventHandlerComponent.h"

#include "game/arena/UnitController.h"

namespace archipel {

void AttackEventHandlerComponent::Awake() {
    Controller();
}

UnitController* AttackEventHandlerComponent::Controller() {
    if (unitController) return unitController;
    // Starts at this object and stops at the nearest controller; a failed search is repeated next
    // time.
    for (engine::GameObject* at = &gameObject(); at && !unitController; at = at->Parent())
        unitController = at->GetComponent<UnitController>();
    return unitController;
}

void AttackEventHandlerComponent::AttackPerformed() {
    if (UnitController* controller = Controller()) controller->AttackAnimationOnHit();
}

}  // namespace archipel
