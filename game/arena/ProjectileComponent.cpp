#include "game/arena/ProjectileComponent.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/BattleHelper.h"
#include "game/arena/UnitController.h"

namespace archipel {

void ProjectileComponent::Lanunch(const engine::Vec3& aimedPoint, float hitDamage, UnitTeam hitTeam) {
    team = hitTeam;
    target = aimedPoint;
    damage = hitDamage;
    origin = Position();
    lastPosition = origin;
    initialDistance = BattleHelper::FlatDistance(origin, target);
    dir = engine::Vec3{target.x - origin.x, 0.f, target.z - origin.z}.Normalized();
    if (dir.LengthSquared() > 0.f) forward = dir;
    initialized = true;
}

float ProjectileComponent::Progress() const {
    // A shot fired from the aimed point itself has arrived: no share of a zero distance.
    if (initialDistance <= 0.f) return 1.f;
    const float d = BattleHelper::FlatDistance(Position(), target);
    return std::clamp((initialDistance - d) / initialDistance, 0.f, 1.f);
}

void ProjectileComponent::Update() {
    if (!initialized) return;
    const engine::Vec3 position = Position();
    const float d = BattleHelper::FlatDistance(position, target);
    if (d <= 1.f) {
        Land();
        return;
    }
    const float dt = static_cast<float>(engine().Time().deltaTime);
    // Never past the aimed point, however long the frame.
    const float step = std::min(speed * dt, d);
    engine::Vec3 next{position.x + dir.x * step, 0.f, position.z + dir.z * step};
    const float t = initialDistance > 0.f
                        ? std::clamp((initialDistance - BattleHelper::FlatDistance(next, target)) / initialDistance, 0.f, 1.f)
                        : 1.f;
    const float arc = arcHeight * 4.f * t * (1.f - t);
    // From the launch height down to the aimed point's height, with the arc on top.
    next.y = origin.y + (target.y - origin.y) * t + arc;
    const engine::Vec3 moved = next - lastPosition;
    if (moved.LengthSquared() > 0.f) forward = moved.Normalized();
    lastPosition = next;
    transform().SetPosition(next);
}

void ProjectileComponent::Land() {
    initialized = false;
    if (auto* arena = ArenaComponent::Instance)
        if (UnitController* hit = BattleHelper::GetClosest(Position(), team, arena->SpawnedUnits()))
            hit->ApplyDamage(damage);
    engine().Destroy(gameObject());
}

}  // namespace archipel
