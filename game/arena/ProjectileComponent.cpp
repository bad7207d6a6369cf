/*
 * Moves a shot along an arc to a fixed point and deals its damage there. The shot must be placed
 * before Lanunch, which records origin, distance and direction from the current position; until it
 * has run, Update does nothing. Update steps along the ground, turns the distance covered into a
 * share of the flight and reads the curve at that share for the height. Once within one unit of
 * the point it hands over to Land. The aimed point stays as given at launch, so a target that
 * moves away is not followed.
 */
#include "game/arena/ProjectileComponent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/BattleHelper.h"
#include "game/arena/UnitController.h"

namespace archipel {

float ArcCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (t <= keys.front().first) return keys.front().second;
    // The first key at or after t ends the segment, and the height is interpolated from the key
    // before it. Between (0, 0) and (0.5, 2), t = 0.25 gives f = 0.5 and a height of 1.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].first) continue;
        const float span = keys[i].first - keys[i - 1].first;
        const float f = span > 0.f ? (t - keys[i - 1].first) / span : 1.f;
        return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * f;
    }
    return keys.back().second;
}

void ArcCurve::ReadJson(engine::FieldReader& reader, const nlohmann::json& value) {
    if (!value.is_array() || value.size() < 2) reader.Fail("expected at least two [progress, height] keys");
    std::vector<std::pair<float, float>> read;
    for (size_t i = 0; i < value.size(); ++i) {
        const auto& key = value[i];
        reader.Enter(std::to_string(i));
        if (!key.is_array() || key.size() != 2) reader.Fail("expected [progress, height]");
        float t = 0.f;
        float height = 0.f;
        reader.Read(key[0], t);
        reader.Read(key[1], height);
        if (!std::isfinite(t) || !std::isfinite(height)) reader.Fail("expected finite numbers");
        reader.Leave();
        read.emplace_back(t, height);
    }
    // Evaluate walks the keys by rising progress and relies on this order.
    std::sort(read.begin(), read.end());
    keys = std::move(read);
}

nlohmann::ordered_json ArcCurve::WriteJson() const {
    auto out = nlohmann::ordered_json::array();
    for (const auto& [t, height] : keys) out.push_back({t, height});
    return out;
}

ArcCurve ArcCurve::Bump(float height) {
    // A parabola through eleven keys: near enough for a shot's arc.
    ArcCurve curve;
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.f;
        // The factor 4t(1 - t) peaks at 1 for t = 0.5. A height of 2 gives 0 at both ends and 1.28
        // at t = 0.2.
        curve.keys.emplace_back(t, height * 4.f * t * (1.f - t));
    }
    return curve;
}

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
    // Tested on the position the last frame left. At speed 12 and a frame of 0.05 s, a shot 1.5
    // away moves 0.6 to 0.9 and lands on the next Update.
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
    const float arc = arcCurve.Evaluate(t);
    // From the launch height down to the aimed point's height, with the arc on top.
    next.y = origin.y + (target.y - origin.y) * t + arc;
    // Includes the change in height, so forward tilts with the rise and fall of the arc.
    const engine::Vec3 moved = next - lastPosition;
    if (moved.LengthSquared() > 0.f) forward = moved.Normalized();
    lastPosition = next;
    transform().SetPosition(next);
}

void ProjectileComponent::Land() {
    initialized = false;
    // Copied before the object is destroyed, because the effect is created after that. Without an
    // arena or a unit to hit, the shot still ends and the effect is still requested.
    const engine::Vec3 at = Position();
    if (auto* arena = ArenaComponent::Instance)
        if (UnitController* hit = BattleHelper::GetClosest(at, team, arena->SpawnedUnits()))
            hit->ApplyDamage(damage);
    engine().Destroy(gameObject());
    BattleHelper::SpawnEffect(engine(), spawnOnDestroy, at);
}

}  // namespace archipel
