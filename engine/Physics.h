#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel::engine {

class Engine;

// A simple collider: an axis-aligned box or a sphere around its object's position, scaled with
// the object. Enabled colliders take part in the ray casts and overlap queries of the physics
// world.
class Collider : public ComponentOf<Collider> {
public:
    enum class Shape { Box, Sphere };
    friend void ReadField(FieldReader& reader, const nlohmann::json& value, Shape& out);

    Shape shape = Shape::Box;
    // Box extents (full size) before the object's scale.
    Vec3 size{1.f, 1.f, 1.f};
    // Sphere radius before the object's scale (the largest axis of it).
    float radius = 0.5f;
    Vec3 center;

    Vec3 WorldCenter() const;
    // Half extents of the box in world units.
    Vec3 WorldHalfExtents() const;
    float WorldRadius() const;

    // Distance along the ray to the first point of this collider, or a negative number.
    float Intersect(const Ray& ray) const;
    bool Overlaps(const Vec3& point, float sphereRadius) const;

    template <class V>
    void Fields(V& v) {
        v("shape", shape);
        v("size", size);
        v("center", center);
        v("radius", radius);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The colliders of the loaded scenes and the queries over them. Queries walk the colliders in
// the order they were enabled, so equal distances resolve the same way every run.
class PhysicsWorld {
public:
    // The first collider the ray meets (ties: the one enabled first); an empty hit otherwise.
    RaycastHit Raycast(const Ray& ray, float maxDistance = 1e30f) const;
    // Every collider touching the sphere, in enabling order.
    void OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out) const;
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius) const;

    const std::vector<Collider*>& Colliders() const { return colliders_; }

private:
    friend class Collider;
    void Add(Collider* collider);
    void Remove(Collider* collider);
    std::vector<Collider*> colliders_;
};

// A ray cast straight down onto the world point (x, z), as a tap seen from a top-down camera.
Ray DownwardRay(float x, float z);

}  // namespace archipel::engine
