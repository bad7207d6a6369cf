/*
 * Turns pinches and wheel steps into a zoom value clamped to the limits, which Load checks because
 * std::clamp needs them in order.
 */
#include "game/camera/TouchCameraZoom.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

bool TouchCameraZoom::Pinch(float scale) {
    if (!TakesInput() || !(scale > 0.f) || !std::isfinite(scale)) return false;
    // Dividing makes a spread zoom in: 60 at scale 1.5 becomes 40.
    zoom_ = std::clamp(zoom_ / scale, minZoom, maxZoom);
    return true;
}

bool TouchCameraZoom::ZoomBy(float delta) {
    if (!TakesInput() || !std::isfinite(delta)) return false;
    zoom_ = std::clamp(zoom_ + delta, minZoom, maxZoom);
    return true;
}

void TouchCameraZoom::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    if (!(minZoom > 0.f) || minZoom > maxZoom)
        throw engine::FieldError::AtKey("minZoom", "expected above 0 and no more than maxZoom");
}

}  // namespace archipel
