#pragma once

#include <array>

#include "core/app/MonoBase.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel {

// The ground the enemy squad is laid out on, for authoring: a rectangle of `size` (x by z) centred
// on its object. The battle does not read it.
class ArenaEnemySpawnBorder : public engine::ComponentOf<ArenaEnemySpawnBorder, MonoBase> {
public:
    engine::Vec3 size{10.f, 0.f, 10.f};

    // The outline's corners on the ground, counter-clockwise from the lowest x and z.
    std::array<engine::Vec3, 4> Outline() const {
        const engine::Vec3 c = Position();
        const float hx = size.x * 0.5f;
        const float hz = size.z * 0.5f;
        return {engine::Vec3{c.x - hx, c.y, c.z - hz}, engine::Vec3{c.x + hx, c.y, c.z - hz},
                engine::Vec3{c.x + hx, c.y, c.z + hz}, engine::Vec3{c.x - hx, c.y, c.z + hz}};
    }
    bool Contains(const engine::Vec3& point) const {
        const engine::Vec3 c = Position();
        return point.x >= c.x - size.x * 0.5f && point.x <= c.x + size.x * 0.5f && point.z >= c.z - size.z * 0.5f &&
               point.z <= c.z + size.z * 0.5f;
    }

    template <class V>
    void Fields(V& v) {
        v("size", size);
    }
};

}  // namespace archipel
