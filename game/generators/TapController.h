#pragma once

#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Input.h"

namespace archipel {

class InputHoldComponent;
class UIHoldProgressWidget;

// Turns taps into ray casts from the camera and routes them to the first matching world target,
// and tracks long presses on hold targets while showing the hold ring.
class TapController : public engine::ComponentOf<TapController, MonoBase> {
public:
    static constexpr float kBoostRadius = 10.f;

    float holdMinTime = 0.1f;
    float holdMaxMoveDelta = 2.f;
    // The ring, by path from the scene root (found by type when empty or missing).
    std::string holdProgress;
    engine::Vec3 holdProgressPositionOffset{0.f, 0.f, 2.f};

    // The first collider under the finger; an empty hit without a camera or a collider.
    engine::RaycastHit Raycast(const engine::Finger& finger) const;
    void OnInputTap(const engine::Finger& finger);
    // The hold target tracked now.
    InputHoldComponent* HoldTarget() const;
    UIHoldProgressWidget* Ring() const;

    template <class V>
    void Fields(V& v) {
        v("holdMinTime", holdMinTime);
        v("holdMaxMoveDelta", holdMaxMoveDelta);
        v("holdProgress", holdProgress);
        v("holdProgressPositionOffset", holdProgressPositionOffset);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUpdate(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    void ForgetHold();

    engine::Ref<InputHoldComponent> holdComponent;
    Subscriptions subscriptions_;
    uint64_t downId_ = 0, updateId_ = 0, upId_ = 0;
};

// The ring that fills while a finger is held on a hold target.
class UIHoldProgressWidget : public engine::ComponentOf<UIHoldProgressWidget, MonoBase> {
public:
    float fill = 0.f;
    bool used = false;
    bool visible = false;
    engine::Vec3 screenPosition;
    float scale = 0.f;

    void OnStarted(const engine::Vec3& worldPosition);
    void OnUpdate(float progress);
    void OnEnded();

private:
    void ScaleTo(float to, bool hideAfter);
};

// The press feedback of an interface element: it grows while pressed and punches on a click.
class TouchAnimation : public engine::ComponentOf<TouchAnimation, MonoBase> {
public:
    void OnPointerDown();
    void OnPointerUp();
    void OnClick();

private:
    void ScaleTo(float to);
};

// The port building: registers itself with the generators manager; a tap opens the expeditions.
class PortComponent : public engine::ComponentOf<PortComponent, MonoBase> {
public:
    // The object whose collider takes the port's taps, by path below this one.
    std::string tapTarget;

    void OnTap();
    template <class V>
    void Fields(V& v) {
        v("tapTarget", tapTarget);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace archipel
