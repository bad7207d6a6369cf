#pragma once

#include <functional>

#include "core/ui/SequenceTypes.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace archipel {

// One object's placement as animations see it: the anchored position of an interface rectangle
// (UIRect), else the local position; the rectangle's rotation in degrees (objects without a
// rectangle have none); the local scale. Reads give zero (scale one) once the object is gone,
// and writes do nothing.
class TransformHelper {
public:
    TransformHelper() = default;
    explicit TransformHelper(engine::GameObject* object);

    engine::GameObject* Object() const { return object_.Get(); }
    explicit operator bool() const { return Object() != nullptr; }

    engine::Vec3 LocalPosition() const;
    void SetLocalPosition(const engine::Vec3& value) const;
    engine::Vec3 LocalRotation() const;
    void SetLocalRotation(const engine::Vec3& value) const;
    engine::Vec3 LocalScale() const;
    void SetLocalScale(const engine::Vec3& value) const;

    // Reading and writing what `control` names, for shakes and punches.
    std::function<engine::Vec3()> Getter(ControlTypes control) const;
    std::function<void(engine::Vec3)> Setter(ControlTypes control) const;

    // Tweens from the value at their start to `to`.
    engine::Tween DoLocalMove(const engine::Vec3& to, double duration) const;
    engine::Tween DoLocalRotate(const engine::Vec3& to, double duration) const;
    engine::Tween DoScale(const engine::Vec3& to, double duration) const;

private:
    engine::Ref<engine::GameObject> object_;
};

}  // namespace archipel
