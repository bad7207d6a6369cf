/*
 * A float vector passed around by value, with the arithmetic that movement and distance code
 * needs. Operators return new vectors, except +=, which changes its left side.
 */
#pragma once

#include <cmath>

namespace archipel::engine {

struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    // Compares components exactly, without a tolerance.
    constexpr bool operator==(const Vec3&) const = default;

    // Enough for comparing distances, as it orders them like Length without the square root.
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The unit vector in this direction, or zero for a zero vector.
    Vec3 Normalized() const {
        const float length = Length();
        return length > 0.f ? Vec3{x / length, y / length, z / length} : Vec3{};
    }
    // Moves toward `target` by at most `maxStep`, landing on it exactly when close enough.
    static Vec3 MoveTowards(const Vec3& from, const Vec3& target, float maxStep) {
        const Vec3 d = target - from;
        const float length = d.Length();
        // The zero test matters when maxStep is negative, where the first test fails and the
        // division below would be by zero.
        if (length <= maxStep || length == 0.f) return target;
        // From 0 to 10 along x with maxStep 4, the factor is 0.4 and the result is 4.
        return from + d * (maxStep / length);
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
    // t is not clamped: 0 gives a, 1 gives b, and 1.5 overshoots b by half the distance.
    static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
};

}  // namespace archipel::engine
