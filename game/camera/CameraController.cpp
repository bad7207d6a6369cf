/*
 * Steers the camera through guided moves and intro zooms, and switches its render mask as windows
 * open and close. Awake finds the mover, the shaker and the main view; the moves and zooms
 * themselves are handed to the mover, and each access goes through a weak reference that is
 * checked first. The window events drive two things while the component is enabled: the mask is
 * recomputed on each open and close, and a pending detour return is played when its window closes.
 */
#include "game/camera/CameraController.h"

#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/ui/UIClouds.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/camera/CameraMath.h"
#include "game/camera/CameraMovement.h"
#include "game/camera/CameraShake.h"
#include "game/camera/CameraView.h"

namespace archipel {

void CameraController::Awake() {
    startPosition_ = transform().Position();
    if (auto* holder = camera::FindByPath(*this, cameraMovementPath))
        movement_ = holder->GetComponent<CameraMovement>();
    if (!movement_) movement_ = gameObject().GetComponentInChildren<CameraMovement>(true);
    if (auto* holder = camera::FindByPath(*this, shakerPath)) shaker_ = holder->GetComponent<CameraShake>();
    if (!shaker_) shaker_ = gameObject().GetComponentInChildren<CameraShake>(true);

    CameraView* main = CameraView::Main();
    // Without a registered main view, the mover's own view is used, so the movement must be looked
    // up before this step.
    if (!main && movement_) main = movement_->View();
    cachedCamera_ = main;
    // Remembered here because UpdateCullingMask overwrites the view's mask and needs this value to
    // restore it.
    if (main) defaultMask_ = main->cullingMask;
    GM::Camera = this;
}

void CameraController::OnEnable() {
    subscriptions_.Add(Events::OnWindowOpen, [this](WindowID) { UpdateCullingMask(); });
    subscriptions_.Add(Events::OnWindowClosed, [this](WindowID window) {
        UpdateCullingMask();
        if (!return_ || return_->window != window) return;
        const Return detour = *return_;
        // Cleared before the move starts, so one detour returns once. The close of any other
        // window has already left above and keeps the return pending.
        return_.reset();
        // A player who moved the camera while the window was open keeps the new view.
        if (detour.arrived && engine::Vec3::Distance(*detour.arrived, PivotPosition()) > kMovedDistance) return;
        GoToTarget(detour.position, detour.duration);
    });
}

void CameraController::OnDisable() {
    subscriptions_.Clear();
}

void CameraController::OnDestroy() {
    subscriptions_.Clear();
    // Another controller may have registered itself since; its entry must stay.
    if (GM::Camera == this) GM::Camera = nullptr;
}

CameraShake* CameraController::Shaker() const {
    return shaker_.Get();
}

CameraMovement* CameraController::Movement() const {
    return movement_.Get();
}

TouchCameraMove* CameraController::CameraMove() const {
    auto* movement = movement_.Get();
    return movement ? movement->cameraMove.Get() : nullptr;
}

TouchCameraZoom* CameraController::CameraZoom() const {
    auto* movement = movement_.Get();
    return movement ? movement->cameraZoom.Get() : nullptr;
}

CameraView* CameraController::MainCamera() const {
    return cachedCamera_.Get();
}

void CameraController::UpdateCullingMask() {
    auto* view = cachedCamera_.Get();
    if (!view) return;
    const auto* windows = WindowManager::Instance();
    view->cullingMask = windows && windows->panelCounter > 0 ? uiOnlyMask : defaultMask_;
}

void CameraController::GoToTarget(const engine::Vec3& target, double duration,
                                  std::function<void()> onComplete) {
    AudioManager::PlayWrapperSFX(&AudioWrapper::cameraTransition);
    // A zoom of 0 leaves the zoom as it is. Without a mover the callback runs at once, so a caller
    // waiting for it still goes on.
    if (auto* movement = movement_.Get())
        movement->Teleport(target, duration, 0.f, std::move(onComplete));
    else if (onComplete)
        onComplete();
}

engine::Vec3 CameraController::PivotPosition() const {
    auto* movement = movement_.Get();
    auto* pivot = movement ? movement->targetObj.Get() : nullptr;
    return pivot ? pivot->transform().Position() : startPosition_;
}

// Records where the pivot stands at this moment as the detour's end, so call it once the guided
// move has arrived: called earlier, the rest of the travel would count as the player's own move,
// and more than 1 unit of it would cancel the return. A second call replaces the first.
void CameraController::ReturnWhenClosed(WindowID window, const engine::Vec3& position, double duration) {
    return_ = Return{window, position, duration, PivotPosition()};
}

void CameraController::IntroZoom(std::function<void()> onComplete) {
    // The clouds call back later, when this controller may be destroyed, so the callback holds a
    // checked reference instead of `this`.
    engine::Ref<CameraController> self = this;
    UIClouds::Show(0.0, [self, onComplete = std::move(onComplete)]() mutable {
        auto* controller = self.Get();
        if (auto* movement = controller ? controller->movement_.Get() : nullptr) {
            // The move and the zoom start together, under the clouds. The move ends after 0.5
            // seconds, while the zoom and the uncovering both take 3.
            movement->Teleport(kIntroPosition, kIntroMoveSeconds, 0.f);
            movement->ZoomFromDistance(kIntroZoomSeconds, kIntroFromZoom, kIntroToZoom,
                                       engine::Ease::OutCubic);
        }
        // Uncovered even when the camera went meanwhile: the clouds must not stay up.
        UIClouds::Hide(kIntroZoomSeconds, std::move(onComplete), engine::Ease::InCirc);
    });
}

void CameraController::IntroZoomFast(std::function<void()> /*onComplete*/) {
    if (auto* movement = movement_.Get())
        movement->ZoomFromDistance(kIntroFastZoomSeconds, kIntroFromZoom, kIntroToZoom,
                                   engine::Ease::OutCubic);
}

}  // namespace archipel
