#pragma once

#include "core/app/MonoBase.h"
#include "engine/Math.h"

namespace archipel {

// The drag-to-pan gesture: moves its object (the camera pivot) across the ground plane. The input
// layer calls Pan with the drag of the frame; a disabled component ignores it.
class TouchCameraMove : public engine::ComponentOf<TouchCameraMove, MonoBase> {
public:
    // World units per unit of drag.
    float sensitivity = 1.f;
    // Keeps the pivot inside [boundsMin, boundsMax] on x and z.
    bool useBounds = false;
    engine::Vec3 boundsMin{-1000.f, 0.f, -1000.f};
    engine::Vec3 boundsMax{1000.f, 0.f, 1000.f};

    // Moves the pivot by (dx, 0, dz) x sensitivity; false when disabled.
    bool Pan(float dx, float dz);

    template <class V>
    void Fields(V& v) {
        v("sensitivity", sensitivity);
        v("useBounds", useBounds);
        v("boundsMin", boundsMin);
        v("boundsMax", boundsMax);
    }
    void Load(const nlohmann::json& fields) override;
};

}  // namespace archipel
