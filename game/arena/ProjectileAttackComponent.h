#pragma once

#include <string>

#include "engine/Math.h"
#include "game/arena/BaseAttackComponent.h"

namespace archipel {

// A ranged hit: a projectile is shot at the target's current position and deals the damage
// where it lands.
class ProjectileAttackComponent : public engine::ComponentOf<ProjectileAttackComponent, BaseAttackComponent> {
public:
    // The projectile template.
    std::string arrowPrefab = "Arrow";
    // Where the shot leaves from, relative to the unit.
    engine::Vec3 spawnOrigin{0.f, 1.f, 0.f};

    void Attack(UnitController& target) override;

    template <class V>
    void Fields(V& v) {
        BaseAttackComponent::Fields(v);
        v("arrowPrefab", arrowPrefab);
        v("spawnOrigin", spawnOrigin);
    }
};

}  // namespace archipel
