#pragma once

#include "core/app/MonoBase.h"

namespace archipel {

// The pinch-to-zoom gesture: a zoom value (the camera's orthographic size) within limits. The
// input layer calls Pinch or ZoomBy; a disabled component, or one being animated by the game,
// ignores them.
class TouchCameraZoom : public engine::ComponentOf<TouchCameraZoom, MonoBase> {
public:
    float minZoom = 20.f;
    float maxZoom = 100.f;
    // Set while the game animates the zoom, so gestures do not fight it.
    bool isAnimating = false;

    float Zoom() const { return zoom_; }
    // The game's own setting: not limited, so an intro may start from beyond the limits.
    void SetZoom(float value) { zoom_ = value; }

    // A pinch by `scale` (above 1 spreads the fingers and zooms in); false when ignored.
    bool Pinch(float scale);
    // A wheel step: adds `delta` to the zoom; false when ignored.
    bool ZoomBy(float delta);

    template <class V>
    void Fields(V& v) {
        v("minZoom", minZoom);
        v("maxZoom", maxZoom);
        v("zoom", zoom_);
    }
    void Load(const nlohmann::json& fields) override;

private:
    bool TakesInput() const { return IsActiveAndEnabled() && !isAnimating; }

    float zoom_ = 60.f;
};

}  // namespace archipel
