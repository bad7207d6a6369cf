#include "game/camera/CameraShake.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/camera/CameraMath.h"
#include "game/camera/CameraView.h"

namespace archipel {

void CameraShake::Awake() {
    if (!camTransform) camTransform = camera::FindByPath(*this, camTransformPath);
    if (!camTransform)
        if (auto* main = CameraView::Main()) camTransform = &main->gameObject();
}

void CameraShake::Shake(double duration, float strength) {
    engine::GameObject* shaken = camTransform.Get();
    if (!shaken) return;
    auto& tweens = engine().Tweens();
    // The shake is linked to the shaken object, so a new one completes the running one first and
    // the object is back where it rests before it starts again.
    const uint64_t link = shaken->InstanceId();
    tweens.Kill(link, true);
    engine::Ref<engine::GameObject> target = shaken;
    tweens
        .Shake(
            [target] {
                if (!target) throw std::runtime_error("the shaken camera is gone");
                return target->transform().localPosition;
            },
            [target](engine::Vec3 v) {
                if (!target) throw std::runtime_error("the shaken camera is gone");
                target->transform().localPosition = v;
            },
            duration, strength, kVibrato, kRandomness, true)
        .SetEase(ease)
        .SetLink(link);
}

}  // namespace archipel
