#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace archipel {

class CameraView;
class TouchCameraMove;
class TouchCameraZoom;

// Keeps the camera orbiting the pivot at a fixed angle and distance, and moves the pivot itself
// for guided camera moves and intro zooms.
class CameraMovement : public engine::ComponentOf<CameraMovement, MonoBase> {
public:
    float moveSpeed = 10.f;
    float distance = 100.f;
    // From the pivot toward the camera; normalised when used.
    engine::Vec3 sideAngle{0.f, 1.f, -1.f};
    // Scene-set, by path: the object the follow moves (the camera, or the mount it sits on) and
    // the pivot. The gesture components default to those on the pivot.
    std::string targetCamPath;
    std::string targetObjPath;
    std::string cameraMovePath;
    std::string cameraZoomPath;

    engine::Ref<engine::GameObject> targetCam;
    engine::Ref<engine::GameObject> targetObj;
    engine::Ref<TouchCameraMove> cameraMove;
    engine::Ref<TouchCameraZoom> cameraZoom;

    bool IsEnabled() const { return isEnabled_; }
    // Enables or disables the pan and zoom gestures.
    void Set(bool enabled);

    // Moves the pivot to (x, its own height, z) of `worldPosition` in `duration` seconds with the
    // gestures off, then gives them back as they were before the first of the guided moves that
    // overlap, and calls onComplete. A positive `zoom` also zooms from the current value to it.
    void Teleport(const engine::Vec3& worldPosition, double duration, float zoom = 0.f,
                  std::function<void()> onComplete = {});
    // Sets the zoom to fromDistance and animates it to toDistance; the zoom gesture stays out while
    // it runs. A zoom still running is first completed.
    void ZoomFromDistance(double duration, float fromDistance, float toDistance,
                          engine::Ease ease = engine::Ease::OutCubic, std::function<void()> onComplete = {});

    // Guided moves under way.
    int TeleportsRunning() const { return teleportsRunning_; }
    // The camera view on (or below) the followed object.
    CameraView* View() const;

    template <class V>
    void Fields(V& v) {
        v("moveSpeed", moveSpeed);
        v("distance", distance);
        v("sideAngle", sideAngle);
        v("targetCam", targetCamPath);
        v("targetObj", targetObjPath);
        v("cameraMove", cameraMovePath);
        v("cameraZoom", cameraZoomPath);
    }
    void Load(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void ResolveReferences();
    void EndTeleport();

    bool isEnabled_ = true;
    int teleportsRunning_ = 0;
    // The gestures' state before the outermost guided move.
    bool enabledBeforeTeleport_ = true;
    engine::Tween zoomTween_;
    uint64_t zoomGeneration_ = 0;
    Subscriptions subscriptions_;
};

}  // namespace archipel
