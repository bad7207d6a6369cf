#pragma once

#include <string>

#include "core/app/MonoBase.h"
#include "engine/Easing.h"
#include "engine/Object.h"

namespace archipel {

// Shakes the camera on impacts.
class CameraShake : public engine::ComponentOf<CameraShake, MonoBase> {
public:
    static constexpr int kVibrato = 10;
    static constexpr float kRandomness = 90.f;

    // Scene-set, by path: the shaken object (its local position); the main camera's when empty.
    std::string camTransformPath;
    engine::Ref<engine::GameObject> camTransform;
    engine::Ease ease = engine::Ease::OutQuad;

    // Completes whatever moves camTransform now, then shakes its position for `duration` seconds by
    // up to `strength`, fading out.
    void Shake(double duration, float strength);

    template <class V>
    void Fields(V& v) {
        v("camTransform", camTransformPath);
        v("ease", ease);
    }

protected:
    void Awake() override;
};

}  // namespace archipel
