/*
 * Delivers a melee hit by applying the attacker's current damage to the target, then playing the
 * sound.
 */
#include "game/arena/BaseAttackComponent.h"

#include "game/arena/BattleHelper.h"
#include "game/arena/UnitController.h"

namespace archipel {

void BaseAttackComponent::Awake() {
    ThisUnit();
}

UnitController* BaseAttackComponent::ThisUnit() {
    if (!thisUnit) thisUnit = gameObject().GetComponent<UnitController>();
    return thisUnit;
}

void BaseAttackComponent::PlayAttackSound() const {
    BattleHelper::PlaySound(attackSound.Get(), 3);
}

void BaseAttackComponent::Attack(UnitController& target) {
    UnitController* self = ThisUnit();
    // Without a controller there are no stats to read, so neither damage nor sound happens.
    if (!self) return;
    target.ApplyDamage(self->Stats().damage);
    PlayAttackSound();
}

}  // namespace archipel
