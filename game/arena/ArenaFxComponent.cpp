#include "game/arena/ArenaFxComponent.h"

#include <algorithm>

#include "engine/Engine.h"

namespace archipel {

void ArenaFxComponent::Awake() {
    startScale_ = transform().localScale;
}

void ArenaFxComponent::Update() {
    age += static_cast<float>(engine().Time().deltaTime);
    if (!(lifetime > 0.f) || age >= lifetime) {
        engine().Destroy(gameObject());
        return;
    }
    const float grow = 1.f + (endScale - 1.f) * std::clamp(age / lifetime, 0.f, 1.f);
    transform().localScale = startScale_ * grow;
}

}  // namespace archipel
