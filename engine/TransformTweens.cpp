/*
 * Builds scale, position and punch tweens for a game object by wrapping its transform in a getter
 * and a setter and passing both to the TweenEngine. The lambdas capture a Ref by value and look
 * the object up on each call, so a tween may outlive its object.
 */
#include "engine/TransformTweens.h"

#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel::engine {

namespace {
// The zero vector stands in for the scale once the object is gone, so the getter can still be
// called.
auto ScaleGetter(Ref<GameObject> ref) {
    return [ref] { return ref ? ref->transform().localScale : Vec3{}; };
}
auto ScaleSetter(Ref<GameObject> ref) {
    return [ref](Vec3 v) {
        if (auto* object = ref.Get()) object->transform().localScale = v;
    };
}
}  // namespace

Tween TweenLocalScale(TweenEngine& tweens, GameObject& object, const Vec3& to, double duration) {
    const Ref<GameObject> ref(&object);
    return tweens.Scale(ScaleGetter(ref), ScaleSetter(ref), to, duration);
}

Tween TweenPosition(TweenEngine& tweens, GameObject& object, const Vec3& to, double duration) {
    const Ref<GameObject> ref(&object);
    // Goes through Position and SetPosition, while the scale tweens touch the localScale field
    // directly.
    return tweens.Move([ref] { return ref ? ref->transform().Position() : Vec3{}; },
                       [ref](Vec3 v) {
                           if (auto* o = ref.Get()) o->transform().SetPosition(v);
                       },
                       to, duration);
}

Tween PunchLocalScale(TweenEngine& tweens, GameObject& object, const Vec3& punch, double duration,
                      int vibrato, float elasticity) {
    const Ref<GameObject> ref(&object);
    return tweens.Punch(ScaleGetter(ref), ScaleSetter(ref), punch, duration, vibrato, elasticity);
}

}  // namespace archipel::engine
