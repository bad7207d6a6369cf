/*
 * Routes finger input to world objects by ray casts. A tap goes to the hit object's own tap
 * target, then to an arena spawn area, and otherwise raises the general map events. A press is
 * tracked in holdComponent from finger down through the updates to finger up, and the target's
 * progress drives the hold ring. The ring, the press animation and the port are components of
 * their own; the port receives its taps through a TapComponent listener.
 */
#include "game/generators/TapController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/arena/ArenaSpawnAreaComponent.h"
#include "engine/Engine.h"
#include "engine/Gestures.h"
#include "engine/Physics.h"
#include "engine/TransformTweens.h"
#include "engine/TweenEngine.h"
#include "game/camera/CameraView.h"
#include "game/generators/GeneratorsManager.h"
#include "core/ui/TapComponent.h"
#include "game/generators/WorkerController.h"

namespace archipel {

namespace {
// The collider may sit on a child of the worker's object, so the search climbs the parents,
// starting with the object itself.
WorkerController* WorkerOf(engine::GameObject* object) {
    for (; object; object = object->Parent())
        if (auto* worker = object->GetComponent<WorkerController>()) return worker;
    return nullptr;
}
}  // namespace

void TapController::OnEnable() {
    subscriptions_.Add(Events::OnInputTap, [this](const engine::Finger& finger) { OnInputTap(finger); });
    auto& gestures = engine().Gestures();
    downId_ = gestures.OnFingerDown([this](const engine::Finger& f) { OnFingerDown(f); });
    updateId_ = gestures.OnFingerUpdate([this](const engine::Finger& f) { OnFingerUpdate(f); });
    upId_ = gestures.OnFingerUp([this](const engine::Finger& f) { OnFingerUp(f); });
}

void TapController::OnDisable() {
    subscriptions_.Clear();
    auto& gestures = engine().Gestures();
    for (uint64_t id : {downId_, updateId_, upId_}) gestures.Remove(id);
    downId_ = updateId_ = upId_ = 0;
    // After the handlers are removed no finger up arrives here, so a press under way has to be
    // reset now.
    ForgetHold();
}

engine::RaycastHit TapController::Raycast(const engine::Finger& finger) const {
    auto* camera = CameraView::Main();
    if (!camera) return {};
    return engine().Physics().Raycast(camera->ScreenPointToRay(finger.screenPosition));
}

void TapController::OnInputTap(const engine::Finger& finger) {
    if (finger.startedOverGui) return;
    const engine::RaycastHit hit = Raycast(finger);
    if (!hit) return;
    engine::GameObject* object = hit.object;
    // Found rewards, arena spawn areas and world-map slots join this routing with their features.
    if (auto* tap = object->GetComponent<TapComponent>()) {
        tap->Tap();
        return;
    }
    if (auto* area = object->GetComponent<ArenaSpawnAreaComponent>()) {
        area->OnTap(hit.point);
        return;
    }
    // Means that no tap target took the hit, so it is raised for terrain and water too. A ray that
    // hits nothing has already returned and raises no event.
    Events::OnNothingTapped.Raise(hit.point);
    if (object->layer == "Terrian" || object->CompareTag("NPC")) {
        std::vector<engine::Collider*> near;
        engine().Physics().OverlapSphere(hit.point, kBoostRadius, near);
        // The sphere returns every kind of collider around the hit point, so those without the NPC
        // tag are skipped, as are tagged ones with no worker above them.
        for (auto* collider : near) {
            if (!collider->gameObject().CompareTag("NPC")) continue;
            if (auto* worker = WorkerOf(&collider->gameObject())) worker->Bump();
        }
        Events::OnTerrainTapped.Raise(hit.point);
    } else if (object->layer == "Water") {
        Events::OnWaterTapped.Raise(hit.point);
    }
    Events::OnMapTapped.Raise(hit);
}

InputHoldComponent* TapController::HoldTarget() const {
    return holdComponent.Get();
}

UIHoldProgressWidget* TapController::Ring() const {
    if (!holdProgress.empty())
        if (auto* object = engine().FindObject(holdProgress))
            if (auto* ring = object->GetComponent<UIHoldProgressWidget>()) return ring;
    return engine().FindObjectOfType<UIHoldProgressWidget>(true);
}

void TapController::ForgetHold() {
    if (auto* target = holdComponent.Get()) target->Reset();
    holdComponent.Reset();
}

void TapController::OnFingerDown(const engine::Finger& finger) {
    if (finger.startedOverGui) return;
    const engine::RaycastHit hit = Raycast(finger);
    // Dropped before the new lookup, so a press that hits nothing leaves no earlier target
    // tracked.
    holdComponent.Reset();
    if (hit) holdComponent = hit.object->GetComponent<InputHoldComponent>();
}

void TapController::OnFingerUpdate(const engine::Finger& finger) {
    if (finger.scaledSwipeDelta >= holdMaxMoveDelta) {
        // Read before ForgetHold clears the target. The ring is then ended once, not again on each
        // further update of the same swipe.
        const bool hadTarget = holdComponent.Get() != nullptr;
        ForgetHold();
        if (hadTarget)
            if (auto* ring = Ring()) ring->OnEnded();
        if (!finger.startedOverGui) Events::OnFingerMoving.Raise();
    }
    auto* target = holdComponent.Get();
    if (!target) return;
    // With the default holdMinTime of 0.1 the finger must be down for a tenth of a second first.
    // This update only starts the hold and returns; time is added from the next one on. A disabled
    // target ignores the start, so IsHolding stays false and no ring is shown.
    if (!target->IsHolding() && finger.age >= holdMinTime) {
        target->OnHoldStarted();
        if (target->IsEnabled)
            if (auto* ring = Ring())
                ring->OnStarted(target->transform().Position() + holdProgressPositionOffset);
        return;
    }
    if (target->IsHolding()) {
        target->OnIsHoldingNow(static_cast<float>(engine().Time().deltaTime));
        if (auto* ring = Ring()) ring->OnUpdate(target->Progress());
    }
}

void TapController::OnFingerUp(const engine::Finger&) {
    if (auto* target = holdComponent.Get()) {
        target->OnHoldingEnded();
        if (auto* ring = Ring()) ring->OnEnded();
    }
    holdComponent.Reset();
}

void UIHoldProgressWidget::ScaleTo(float to, bool hideAfter) {
    // Leaves a single tween writing the scale when a finger goes up while the ring is still
    // growing.
    engine().Tweens().Kill(InstanceId());
    engine::Ref<UIHoldProgressWidget> self(this);
    engine()
        .Tweens()
        .Value(scale, to, 0.25,
               [self](float v) {
                   if (self) self->scale = v;
               })
        .SetEase(to > scale ? engine::Ease::OutBack : engine::Ease::InBack)
        .SetLink(InstanceId())
        .OnComplete([self, hideAfter] {
            // Hidden only once the shrink has finished, otherwise the closing animation would not
            // be seen.
            if (self && hideAfter) self->visible = false;
        });
}

void UIHoldProgressWidget::OnStarted(const engine::Vec3& worldPosition) {
    used = false;
    fill = 0.f;
    if (auto* camera = CameraView::Main()) screenPosition = camera->WorldToScreen(worldPosition);
    visible = true;
    scale = 0.f;
    ScaleTo(1.f, false);
}

void UIHoldProgressWidget::OnUpdate(float progress) {
    if (used) return;
    fill = std::clamp(progress, 0.f, 1.f);
    // A full ring disappears at once, even with the finger still down, and `used` ignores further
    // progress until the next OnStarted.
    if (progress >= 1.f) {
        visible = false;
        used = true;
    }
}

void UIHoldProgressWidget::OnEnded() {
    ScaleTo(0.f, true);
}

void TouchAnimation::ScaleTo(float to) {
    // Press, release and click share this id, so the newest of them replaces whichever tween is
    // running.
    engine().Tweens().Kill(InstanceId());
    engine::Ref<TouchAnimation> self(this);
    engine::TweenLocalScale(engine().Tweens(), gameObject(), engine::Vec3{to, to, to}, 0.2)
        .SetEase(engine::Ease::OutBack)
        .SetLink(InstanceId());
}

void TouchAnimation::OnPointerDown() {
    ScaleTo(1.1f);
}

void TouchAnimation::OnPointerUp() {
    ScaleTo(1.f);
}

void TouchAnimation::OnClick() {
    engine().Tweens().Kill(InstanceId());
    // The kill may have stopped a press tween part way, so the punch is given full size to start
    // from.
    transform().localScale = {1.f, 1.f, 1.f};
    engine::Ref<TouchAnimation> self(this);
    engine::PunchLocalScale(engine().Tweens(), gameObject(), engine::Vec3{0.1f, 0.1f, 0.1f}, 0.4, 10, 1.f)
        .SetEase(engine::Ease::OutQuad)
        .SetLink(InstanceId());
}

void PortComponent::Awake() {
    if (App::Player) App::Player->generators.port = this;
    // An empty path means this object itself. A path that finds nothing leaves the port registered
    // but without a tap listener.
    auto* target = tapTarget.empty() ? &gameObject() : gameObject().Find(tapTarget);
    if (!target) return;
    auto* tap = target->GetComponent<TapComponent>();
    // An existing component is reused, so listeners already on it keep working beside the port's.
    if (!tap) tap = &target->AddComponent<TapComponent>();
    engine::Ref<PortComponent> self(this);
    tap->onTap.push_back([self] {
        if (auto* port = self.Get()) port->OnTap();
    });
}

void PortComponent::OnDestroy() {
    // Cleared only while it still points here, so another port that has registered since keeps its
    // place.
    if (App::Player && App::Player->generators.port == this) App::Player->generators.port = nullptr;
}

void PortComponent::OnTap() {
    if (auto* windows = WindowManager::Instance()) windows->Open(WindowID::Expeditions);
}

}  // namespace archipel
