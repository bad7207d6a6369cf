/*
 * Answers ray casts and sphere overlap queries over the enabled colliders. A collider registers
 * itself with the engine's physics world when enabled and leaves it when disabled, and the world
 * keeps plain pointers in that order. Queries walk the list and ask the colliders one by one
 * through Intersect or Overlaps, which first derive centre, extents or radius from the current
 * transform. Nothing is cached between queries, so a moved object is seen at its new place by the
 * next one.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel::engine {

// The names stand in the order of the Shape enumerators, Box then Sphere; the call passes no other
// mapping, so a new shape needs its name at the matching place.
void ReadField(FieldReader& reader, const nlohmann::json& value, Collider::Shape& out) {
    static constexpr std::string_view kNames[] = {"box", "sphere"};
    reader.ReadNamed(value, out, kNames, "a collider shape");
}

// The offset is scaled per axis but not rotated with the object.
Vec3 Collider::WorldCenter() const {
    const Vec3 scale = transform().LossyScale();
    return transform().Position() + Vec3{center.x * scale.x, center.y * scale.y, center.z * scale.z};
}

// The absolute value keeps mirrored scales usable: size 2 with scale -3 gives a half extent of 3.
// Intersect and Overlaps rely on it, as their lower bound must not exceed the upper one.
Vec3 Collider::WorldHalfExtents() const {
    const Vec3 scale = transform().LossyScale();
    return {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f,
            std::abs(size.z * scale.z) * 0.5f};
}

float Collider::WorldRadius() const {
    const Vec3 scale = transform().LossyScale();
    return radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

// The sphere branch solves a quadratic without a leading factor, so the ray direction must have
// unit length. From 5 units away towards a sphere of radius 1, b is -5, cc is 24 and disc is 1,
// which gives 4.
float Collider::Intersect(const Ray& ray) const {
    const Vec3 c = WorldCenter();
    if (shape == Shape::Sphere) {
        const float r = WorldRadius();
        const Vec3 oc = ray.origin - c;
        const float b = Vec3::Dot(oc, ray.direction);
        const float cc = oc.LengthSquared() - r * r;
        if (cc <= 0.f) return 0.f;  // starts inside
        const float disc = b * b - cc;
        if (disc < 0.f) return -1.f;
        const float t = -b - std::sqrt(disc);
        return t >= 0.f ? t : -1.f;
    }
    // Slab test of an axis-aligned box.
    const Vec3 h = WorldHalfExtents();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {c.x - h.x, c.y - h.y, c.z - h.z};
    const float hi[3] = {c.x + h.x, c.y + h.y, c.z + h.z};
    // Starting at zero cuts off what lies behind the origin, and makes a ray that starts inside
    // the box return 0.
    float tMin = 0.f;
    float tMax = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab would divide by almost zero, so it is enough to check that
        // the origin lies between the two faces.
        if (std::abs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return -1.f;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / dir[axis];
        float t2 = (hi[axis] - origin[axis]) / dir[axis];
        // A negative direction meets the upper face first. For a unit box at the origin and a ray
        // down from y = 1000, 1000.5 and 999.5 are swapped, and the result is 999.5.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return -1.f;
    }
    return tMin;
}

bool Collider::Overlaps(const Vec3& point, float sphereRadius) const {
    const Vec3 c = WorldCenter();
    if (shape == Shape::Sphere) {
        const float r = WorldRadius() + sphereRadius;
        return (point - c).LengthSquared() <= r * r;
    }
    const Vec3 h = WorldHalfExtents();
    const Vec3 nearest{std::clamp(point.x, c.x - h.x, c.x + h.x), std::clamp(point.y, c.y - h.y, c.y + h.y),
                       std::clamp(point.z, c.z - h.z, c.z + h.z)};
    // The closest point of the box equals the point itself when that is inside, so the distance is
    // then zero.
    return (point - nearest).LengthSquared() <= sphereRadius * sphereRadius;
}

void Collider::OnEnable() {
    engine().Physics().Add(this);
}

void Collider::OnDisable() {
    engine().Physics().Remove(this);
}

// Adding a collider twice keeps its first place in the order.
void PhysicsWorld::Add(Collider* collider) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}

void PhysicsWorld::Remove(Collider* collider) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), collider), colliders_.end());
}

RaycastHit PhysicsWorld::Raycast(const Ray& ray, float maxDistance) const {
    RaycastHit best;
    float bestDistance = maxDistance;
    for (Collider* collider : colliders_) {
        const float t = collider->Intersect(ray);
        // The limit is exclusive: a hit at exactly maxDistance does not count.
        if (t < 0.f || t >= bestDistance) continue;
        bestDistance = t;
        best.collider = collider;
        best.object = &collider->gameObject();
        best.distance = t;
        best.point = ray.origin + ray.direction * t;
    }
    return best;
}

// Hits are appended and `out` is not cleared first, so a caller that reuses a vector empties it
// itself.
void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out) const {
    for (Collider* collider : colliders_)
        if (collider->Overlaps(center, radius)) out.push_back(collider);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius) const {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out);
    return out;
}

// The ray starts at height 1000, so colliders wholly above that are not met, and a hit at distance
// t lies at height 1000 - t.
Ray DownwardRay(float x, float z) {
    return Ray{{x, 1000.f, z}, {0.f, -1.f, 0.f}};
}

}  // namespace archipel::engine
