#pragma once

#include "engine/Math.h"
#include "engine/Tween.h"

namespace archipel::engine {

class GameObject;
class TweenEngine;

// Tweens of one object's transform. They reach the object through a weak reference: once it is
// gone they read zero and write nothing. Link them to whatever owns them (SetLink).
Tween TweenLocalScale(TweenEngine& tweens, GameObject& object, const Vec3& to, double duration);
Tween TweenPosition(TweenEngine& tweens, GameObject& object, const Vec3& to, double duration);
Tween PunchLocalScale(TweenEngine& tweens, GameObject& object, const Vec3& punch, double duration,
                      int vibrato = 10, float elasticity = 1.f);

}  // namespace archipel::engine
