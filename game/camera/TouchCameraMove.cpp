/*
 * Pans the object across the ground by a scaled drag, keeping its height, within optional bounds.
 */
#include "game/camera/TouchCameraMove.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/camera/CameraMath.h"

namespace archipel {

bool TouchCameraMove::Pan(float dx, float dz) {
    // A NaN or infinite drag would stay in the position for good, so it is dropped.
    if (!IsActiveAndEnabled() || !std::isfinite(dx) || !std::isfinite(dz)) return false;
    engine::Vec3 position = transform().Position() + engine::Vec3{dx, 0.f, dz} * sensitivity;
    if (useBounds) {
        position.x = std::clamp(position.x, boundsMin.x, boundsMax.x);
        position.z = std::clamp(position.z, boundsMin.z, boundsMax.z);
    }
    transform().SetPosition(position);
    return true;
}

void TouchCameraMove::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // std::clamp is undefined when the lower limit exceeds the upper one.
    if (useBounds && (boundsMin.x > boundsMax.x || boundsMin.z > boundsMax.z))
        throw engine::FieldError::AtKey("boundsMin", "expected no more than boundsMax on x and z");
}

}  // namespace archipel
