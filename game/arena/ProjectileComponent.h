#pragma once

#include "core/app/MonoBase.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/arena/UnitTeam.h"

namespace archipel {

// A shot in flight: it flies straight on the ground towards the aimed point along an arc, and
// within one unit of that point its damage lands on the nearest living unit of its team (not
// necessarily the one aimed at).
class ProjectileComponent : public engine::ComponentOf<ProjectileComponent, MonoBase> {
public:
    // Units per second on the ground.
    float speed = 12.f;
    // The arc's height over the flight (peak at half way).
    float arcHeight = 2.f;

    // --- run time
    float damage = 0.f;
    float initialDistance = 0.f;
    engine::Vec3 target;
    engine::Vec3 origin;
    engine::Vec3 lastPosition;
    engine::Vec3 dir;
    engine::Vec3 forward{1.f, 0.f, 0.f};
    UnitTeam team = UnitTeam::Enemy;
    bool initialized = false;

    void Lanunch(const engine::Vec3& aimedPoint, float hitDamage, UnitTeam hitTeam);
    // 0 at launch, 1 at the aimed point.
    float Progress() const;

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("arcHeight", arcHeight);
    }

protected:
    void Update() override;

private:
    void Land();
};

}  // namespace archipel
