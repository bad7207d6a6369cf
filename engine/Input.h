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
};

// The first collider a ray from the camera met.
struct RaycastHit {
    Vec3 point;
    GameObject* object = nullptr;
    float distance = 0.f;
};

}  // namespace archipel::engine
