/*
 * Carries out a ranged unit's hit: it loads a projectile template, places an instance at the
 * shooter's position plus an offset, and launches it with the target's position and team and the
 * shooter's damage.
 */
#include "game/arena/ProjectileAttackComponent.h"

#include "core/app/Log.h"
#include "engine/Engine.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/ProjectileComponent.h"
#include "game/arena/UnitController.h"

namespace archipel {

void ProjectileAttackComponent::Attack(UnitController& target) {
    UnitController* self = ThisUnit();
    if (!self) return;
    std::string error;
    auto tmpl = engine().LoadTemplate(arrowPrefab, &error);
    if (!tmpl) {
        Log::Err("[Arena] Missing projectile " + arrowPrefab + ": " + error);
        return;
    }
    // The shot belongs to the arena, so it goes with the arena's island.
    engine::GameObject* parent = ArenaComponent::Instance ? &ArenaComponent::Instance->gameObject() : nullptr;
    engine::GameObject& shot = engine().Instantiate(*tmpl, parent);
    // Must come before Lanunch, which takes the shot's current position as the origin of its
    // flight and measures the distance from there.
    shot.transform().SetPosition(self->Position() + spawnOrigin);
    if (auto* projectile = shot.GetComponent<ProjectileComponent>())
        projectile->Lanunch(target.Position(), self->Stats().damage, target.Team());
    else
        Log::Err("[Arena] The projectile " + arrowPrefab + " has no ProjectileComponent");
    PlayAttackSound();
}

}  // namespace archipel
