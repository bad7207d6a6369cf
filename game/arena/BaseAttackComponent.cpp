/*
 * Finds the attacking unit on its own game object and applies that unit's damage to the target;
 * with no unit there, nothing happens.
 */
#include "game/arena/BaseAttackComponent.h"

#include "game/arena/UnitController.h"

namespace archipel {

UnitController* BaseAttackComponent::ThisUnit() const {
    return gameObject().GetComponent<UnitController>();
}

void BaseAttackComponent::Attack(UnitController& target) {
    if (UnitController* self = ThisUnit()) target.ApplyDamage(self->Stats().damage);
}

}  // namespace archipel
