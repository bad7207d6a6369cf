/*
 * Gives animations one way to read, write and tween an object's position, rotation and scale. Each
 * read or write resolves the object and its rectangle anew, Getter and Setter wrap those calls in
 * closures, and the tween methods hand a matching pair of closures to the engine. A tween can
 * therefore outlast its object: its reads then give defaults and its writes are dropped.
 */
#include "core/ui/TransformHelper.h"

#include "core/ui/UIRect.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

TransformHelper::TransformHelper(engine::GameObject* object) : object_(object) {}

engine::Vec3 TransformHelper::LocalPosition() const {
    auto* object = Object();
    if (!object) return {};
    if (auto* rect = object->GetComponent<UIRect>()) return rect->anchoredPosition;
    return object->transform().localPosition;
}

// Makes the same choice between rectangle and transform as LocalPosition. The two must agree, or a
// tween would read one value and write another.
void TransformHelper::SetLocalPosition(const engine::Vec3& value) const {
    auto* object = Object();
    if (!object) return;
    if (auto* rect = object->GetComponent<UIRect>())
        rect->anchoredPosition = value;
    else
        object->transform().localPosition = value;
}

// A missing object and a missing rectangle both end as a null `rect`, and so as zero rotation.
engine::Vec3 TransformHelper::LocalRotation() const {
    auto* object = Object();
    auto* rect = object ? object->GetComponent<UIRect>() : nullptr;
    return rect ? rect->localEulerAngles : engine::Vec3{};
}

void TransformHelper::SetLocalRotation(const engine::Vec3& value) const {
    auto* object = Object();
    if (auto* rect = object ? object->GetComponent<UIRect>() : nullptr) rect->localEulerAngles = value;
}

// Scale is kept on the transform even for objects with a rectangle, unlike position and rotation.
engine::Vec3 TransformHelper::LocalScale() const {
    auto* object = Object();
    return object ? object->transform().localScale : engine::Vec3{1.f, 1.f, 1.f};
}

void TransformHelper::SetLocalScale(const engine::Vec3& value) const {
    if (auto* object = Object()) object->transform().localScale = value;
}

std::function<engine::Vec3()> TransformHelper::Getter(ControlTypes control) const {
    // The closures capture a copy of the helper instead of `this`, because they may be called
    // after the helper itself is gone.
    const TransformHelper self = *this;
    switch (control) {
        case ControlTypes::Scale:
            return [self] { return self.LocalScale(); };
        case ControlTypes::Rotation:
            return [self] { return self.LocalRotation(); };
        // Position leaves the switch for the final return, which also serves a value outside the
        // enum.
        case ControlTypes::Position:
            break;
    }
    return [self] { return self.LocalPosition(); };
}

std::function<void(engine::Vec3)> TransformHelper::Setter(ControlTypes control) const {
    const TransformHelper self = *this;
    switch (control) {
        case ControlTypes::Scale:
            return [self](engine::Vec3 v) { self.SetLocalScale(v); };
        case ControlTypes::Rotation:
            return [self](engine::Vec3 v) { self.SetLocalRotation(v); };
        case ControlTypes::Position:
            break;
    }
    return [self](engine::Vec3 v) { self.SetLocalPosition(v); };
}

// The helper keeps no engine of its own, so the tween runs on whichever engine is current at the
// call.
engine::Tween TransformHelper::DoLocalMove(const engine::Vec3& to, double duration) const {
    return engine::Engine::Current().Tweens().To(Getter(ControlTypes::Position),
                                                 Setter(ControlTypes::Position), to, duration);
}

// Without a rectangle the tween still starts, but it reads zero and its writes change nothing.
engine::Tween TransformHelper::DoLocalRotate(const engine::Vec3& to, double duration) const {
    return engine::Engine::Current().Tweens().To(Getter(ControlTypes::Rotation),
                                                 Setter(ControlTypes::Rotation), to, duration);
}

engine::Tween TransformHelper::DoScale(const engine::Vec3& to, double duration) const {
    return engine::Engine::Current().Tweens().Scale(Getter(ControlTypes::Scale), Setter(ControlTypes::Scale),
                                                    to, duration);
}

}  // namespace archipel
