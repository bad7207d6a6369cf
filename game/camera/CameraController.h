#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "core/common/WindowIDDeclaration.h"

namespace archipel {
}

namespace archipel {

class CameraMovement;
class CameraShake;
class CameraView;
class TouchCameraMove;
class TouchCameraZoom;

// The island camera: registers itself as GM::Camera, plays the guided moves and intro zooms, and
// hides the world from rendering while a full-screen window covers it.
class CameraController : public engine::ComponentOf<CameraController, MonoBase> {
public:
    static constexpr engine::Vec3 kIntroPosition{12.5f, 0.f, 5.f};
    static constexpr double kIntroMoveSeconds = 0.5;
    static constexpr double kIntroZoomSeconds = 3.0;
    static constexpr double kIntroFastZoomSeconds = 0.5;
    static constexpr float kIntroFromZoom = 120.f;
    static constexpr float kIntroToZoom = 60.f;
    // A pivot farther than this from where a detour left it was moved by the player.
    static constexpr float kMovedDistance = 1.f;

    // The render layers while windows cover the world.
    uint32_t uiOnlyMask = 0;
    // Scene-set, by path; found on this object or below it when empty.
    std::string cameraMovementPath;
    std::string shakerPath;

    CameraShake* Shaker() const;
    CameraMovement* Movement() const;
    TouchCameraMove* CameraMove() const;
    TouchCameraZoom* CameraZoom() const;
    CameraView* MainCamera() const;
    engine::Vec3 StartPosition() const { return startPosition_; }
    uint32_t DefaultMask() const { return defaultMask_; }

    // Plays the transition sound (the audio wrapper's cameraTransition) and moves the pivot to
    // `target` in `duration` seconds.
    void GoToTarget(const engine::Vec3& target, double duration, std::function<void()> onComplete = {});
    // Where the pivot stands now (the start position without a pivot).
    engine::Vec3 PivotPosition() const;
    // A guided move that is only a detour: once the window `window` closes, the pivot goes back to
    // `position` in `duration` seconds, unless the player moved the camera in the meantime.
    void ReturnWhenClosed(WindowID window, const engine::Vec3& position, double duration);

    // Under the cloud cover (UIClouds): puts the pivot at the intro point, zooms in from afar and
    // uncovers the island; onComplete is called once it is uncovered.
    void IntroZoom(std::function<void()> onComplete = {});
    // Only the zoom from afar, quickly; onComplete is not called (kept for the callers' signature).
    void IntroZoomFast(std::function<void()> onComplete = {});

    // The main camera renders uiOnlyMask while the window manager counts a panel open, its own
    // mask otherwise.
    void UpdateCullingMask();

    template <class V>
    void Fields(V& v) {
        v("uiOnlyMask", uiOnlyMask);
        v("cameraMovement", cameraMovementPath);
        v("shaker", shakerPath);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Vec3 startPosition_;
    engine::Ref<CameraView> cachedCamera_;
    uint32_t defaultMask_ = 0xFFFFFFFFu;
    engine::Ref<CameraMovement> movement_;
    engine::Ref<CameraShake> shaker_;
    Subscriptions subscriptions_;
    // The pending return of a detour: the window, where to go back, and where the detour ended.
    struct Return {
        WindowID window;
        engine::Vec3 position;
        double duration = 0.0;
        std::optional<engine::Vec3> arrived;
    };
    std::optional<Return> return_;
};

}  // namespace archipel
