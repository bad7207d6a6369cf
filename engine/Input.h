#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace archipel::engine {

class GameObject;

// One finger (or the mouse) as the gesture recogniser reports it, in screen pixels.
struct Finger {
    int32_t index = 0;
    Vec3 screenPosition;
    Vec3 startScreenPosition;
    double age = 0.0;  // seconds since the finger went down
    // The finger went down over the user interface (a window), not over the world.
    bool startedOverGui = false;
    // Distance moved since it went down, in pixels of a 720-pixel-high reference screen.
    float scaledSwipeDelta = 0.f;
};

// A ray in world space.
struct Ray {
    Vec3 origin;
    Vec3 direction{0.f, -1.f, 0.f};  // normalised
};

// The first collider a ray from the camera met.
class Collider;

struct RaycastHit {
    Vec3 point;
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    float distance = 0.f;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace archipel::engine
