#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/MonoBase.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/arena/UnitTeam.h"

namespace archipel {

// A curve of height over a flight's progress: straight lines through authored [progress, height]
// keys (at least two, in any order), flat beyond the first and the last.
struct ArcCurve {
    std::vector<std::pair<float, float>> keys;

    float Evaluate(float t) const;
    void ReadJson(engine::FieldReader& reader, const nlohmann::json& value);
    nlohmann::ordered_json WriteJson() const;
    // The arc of `height` at half way, falling to nothing at both ends.
    static ArcCurve Bump(float height);
};

// A shot in flight: it flies straight on the ground towards the aimed point along an arc, and
// within one unit of that point its damage lands on the nearest living unit of its team (not
// necessarily the one aimed at).
class ProjectileComponent : public engine::ComponentOf<ProjectileComponent, MonoBase> {
public:
    // Units per second on the ground.
    float speed = 12.f;
    // The height above the straight line from launch point to aimed point, over the flight.
    ArcCurve arcCurve = ArcCurve::Bump(2.f);
    // The impact effect created where the shot lands (optional).
    std::string spawnOnDestroy;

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
        v("arcCurve", arcCurve);
        v("spawnOnDestroy", spawnOnDestroy);
    }

protected:
    void Update() override;

private:
    void Land();
};

}  // namespace archipel
