/*
 * Moves a pivot object and lets the camera trail it at a fixed direction and distance. Teleport
 * tweens the pivot and ZoomFromDistance tweens the zoom component's value; neither touches the
 * camera itself, which LateUpdate places, turns and sizes from those two. Player gestures act
 * through the same pivot and zoom components, so Teleport switches them off for its duration and a
 * zoom marks its component as animating. Both kinds of tween are linked to this object's id, by
 * which OnDestroy kills them.
 */
#include "game/camera/CameraMovement.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/app/Log.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/camera/CameraMath.h"
#include "game/camera/CameraView.h"
#include "game/camera/TouchCameraMove.h"
#include "game/camera/TouchCameraZoom.h"

namespace archipel {

void CameraMovement::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // Checked once the base has read the fields. A zero direction would put the camera on the
    // pivot itself and leave it nothing to look along.
    if (camera::Normalized(sideAngle) == engine::Vec3{})
        throw engine::FieldError::AtKey("sideAngle", "expected a direction, not zero");
}

void CameraMovement::Awake() {
    ResolveReferences();
}

// References that are already set are kept. The pivot is resolved before the gesture components,
// because they are looked for on the pivot when their own paths find nothing.
void CameraMovement::ResolveReferences() {
    if (!targetCam) targetCam = camera::FindByPath(*this, targetCamPath);
    if (!targetObj) targetObj = camera::FindByPath(*this, targetObjPath);
    if (!cameraMove) {
        auto* holder = camera::FindByPath(*this, cameraMovePath);
        if (!holder) holder = targetObj.Get();
        if (holder) cameraMove = holder->GetComponent<TouchCameraMove>();
    }
    if (!cameraZoom) {
        auto* holder = camera::FindByPath(*this, cameraZoomPath);
        if (!holder) holder = targetObj.Get();
        if (holder) cameraZoom = holder->GetComponent<TouchCameraZoom>();
    }
}

void CameraMovement::OnEnable() {
    subscriptions_.Add(Events::OnInputBlocked, [this](bool blocked) { Set(!blocked); });
}

void CameraMovement::OnDisable() {
    subscriptions_.Clear();
}

void CameraMovement::OnDestroy() {
    subscriptions_.Clear();
    // The tween callbacks hold `this`, so they are ended while the object still exists. The engine
    // may already be gone at shutdown, hence the check.
    if (auto* running = engine::Engine::CurrentOrNull()) running->Tweens().Kill(InstanceId());
}

void CameraMovement::Set(bool enabled) {
    if (auto* move = cameraMove.Get()) move->SetEnabled(enabled);
    if (auto* zoom = cameraZoom.Get()) zoom->SetEnabled(enabled);
    // Kept besides the components' own flags: Teleport falls back on it when there is no move
    // component to ask.
    isEnabled_ = enabled;
}

CameraView* CameraMovement::View() const {
    auto* cam = targetCam.Get();
    return cam ? cam->GetComponentInChildren<CameraView>(true) : nullptr;
}

void CameraMovement::Teleport(const engine::Vec3& worldPosition, double duration, float zoom,
                              std::function<void()> onComplete) {
    auto* pivot = targetObj.Get();
    if (!pivot) {
        Log::Wrn("[CameraMovement] Teleport without a pivot on '" + name() + "'");
        // The callback still runs, so a sequence waiting for the move does not stall.
        if (onComplete) onComplete();
        return;
    }
    // Only the outermost move remembers: a move started during another would otherwise remember
    // the gestures as the running move left them (off), and leave them off for good.
    if (teleportsRunning_ == 0) {
        auto* move = cameraMove.Get();
        enabledBeforeTeleport_ = move ? move->enabled() : isEnabled_;
    }
    ++teleportsRunning_;
    Set(false);

    engine::Ref<engine::GameObject> target = pivot;
    // Only x and z of the request count; the pivot keeps its height. A pivot at (0, 3, 0) sent to
    // (10, 0, 5) ends at (10, 3, 5).
    const engine::Vec3 destination{worldPosition.x, pivot->transform().Position().y, worldPosition.z};
    // Ended exactly once, whether it completes or is killed (the pivot gone, the mover destroyed).
    auto ended = std::make_shared<bool>(false);
    auto end = [this, ended] {
        if (*ended) return;
        *ended = true;
        EndTeleport();
    };
    engine()
        .Tweens()
        .Move(
            [target] {
                if (!target) throw std::runtime_error("the camera pivot is gone");
                return target->transform().Position();
            },
            [target](engine::Vec3 v) {
                if (!target) throw std::runtime_error("the camera pivot is gone");
                target->transform().SetPosition(v);
            },
            destination, duration)
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(InstanceId())
        .OnComplete([end, onComplete = std::move(onComplete)] {
            // Gestures are restored before the caller hears of the end. A callback that starts
            // another Teleport then finds the count already lowered and remembers the restored
            // state, not the switched-off one.
            end();
            if (onComplete) onComplete();
        })
        .OnKill(end);

    if (zoom > 0.f) {
        auto* zoomer = cameraZoom.Get();
        // Starts from the current zoom, so the view does not jump before it glides to the
        // requested value.
        ZoomFromDistance(duration, zoomer ? zoomer->Zoom() : zoom, zoom, engine::Ease::OutCubic);
    }
}

// Gestures come back only when the last overlapping move ends. If a second move starts during the
// first, the count goes 1, 2; the first end lowers it to 1 and changes nothing, the second lowers
// it to 0 and restores what the first move remembered.
void CameraMovement::EndTeleport() {
    if (teleportsRunning_ > 0) --teleportsRunning_;
    if (teleportsRunning_ == 0) Set(enabledBeforeTeleport_);
}

void CameraMovement::ZoomFromDistance(double duration, float fromDistance, float toDistance,
                                      engine::Ease ease, std::function<void()> onComplete) {
    // The running zoom is finished before the new start value is set, so that two tweens do not
    // write the same zoom.
    if (zoomTween_.IsActive()) zoomTween_.Complete();
    auto* zoomer = cameraZoom.Get();
    if (!zoomer) {
        Log::Wrn("[CameraMovement] Zoom without a zoom component on '" + name() + "'");
        if (onComplete) onComplete();
        return;
    }
    engine::Ref<TouchCameraZoom> target = zoomer;
    zoomer->SetZoom(fromDistance);
    zoomer->isAnimating = true;
    // Only the latest zoom clears the mark: an older one may end after a newer one has started.
    const uint64_t generation = ++zoomGeneration_;
    // If zoom 1 ends after zoom 2 has begun, it compares its own 1 with the current 2 and leaves
    // the mark to zoom 2.
    auto clearMark = [this, target, generation] {
        if (generation != zoomGeneration_) return;
        if (auto* z = target.Get()) z->isAnimating = false;
    };
    zoomTween_ = engine()
                     .Tweens()
                     .Value(fromDistance, toDistance, duration,
                            [target](float v) {
                                if (!target) throw std::runtime_error("the camera zoom is gone");
                                target->SetZoom(v);
                            })
                     .SetEase(ease)
                     .SetLink(InstanceId())
                     .OnComplete([clearMark, onComplete = std::move(onComplete)] {
                         clearMark();
                         if (onComplete) onComplete();
                     })
                     // Killed before its end, the gesture must not stay locked out either.
                     .OnKill(clearMark);
}

void CameraMovement::LateUpdate() {
    auto* pivot = targetObj.Get();
    auto* cam = targetCam.Get();
    if (!pivot || !cam) return;
    const engine::Vec3 pivotPosition = pivot->transform().Position();
    // The direction is normalized, so `distance` alone sets how far the camera stands: a sideAngle
    // of (0, 2, 0) with distance 10 means 10 units above the pivot, not 20.
    const engine::Vec3 desired = pivotPosition + camera::Normalized(sideAngle) * distance;
    // The share of the remaining gap closed in this frame: 0.02 seconds at a moveSpeed of 5 closes
    // a tenth. A long frame of 0.5 seconds would give 2.5 and overshoot, so the clamp lets it land
    // exactly on the goal.
    const float t = std::clamp(static_cast<float>(engine().Time().deltaTime * moveSpeed), 0.f, 1.f);
    cam->transform().SetPosition(engine::Vec3::Lerp(cam->transform().Position(), desired, t));
    if (auto* view = View()) {
        // Taken from the desired position, not the trailing one, so the viewing angle stays
        // constant while the camera catches up.
        view->lookDirection = camera::Normalized(pivotPosition - desired);
        if (auto* zoomer = cameraZoom.Get()) view->orthographicSize = zoomer->Zoom();
    }
}

}  // namespace archipel
