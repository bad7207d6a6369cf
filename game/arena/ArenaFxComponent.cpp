/*
 * Plays an effect by interpolating from values captured in Awake, so rounding in one frame does
 * not carry into the next.
 */
#include "game/arena/ArenaFxComponent.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"

namespace archipel {

void ArenaFxComponent::Awake() {
    startScale_ = transform().localScale;
    std::vector<engine::SpriteRenderer*> looks;
    gameObject().GetComponentsInChildren(looks, true);
    for (auto* look : looks) looks_.emplace_back(look, look->color);
}

void ArenaFxComponent::Update() {
    age += static_cast<float>(engine().Time().deltaTime);
    // The negated test also catches a NaN lifetime, and zero never reaches the division below.
    if (!(lifetime > 0.f) || age >= lifetime) {
        engine().Destroy(gameObject());
        return;
    }
    const float share = std::clamp(age / lifetime, 0.f, 1.f);
    // With the defaults, age 0.2 gives share 0.5, scale 1.3 and alpha 255 down to 127.
    transform().localScale = startScale_ * (1.f + (endScale - 1.f) * share);
    for (auto& [look, color] : looks_) {
        const auto alpha = static_cast<uint32_t>(static_cast<float>(color & 0xFFu) * (1.f - share));
        look->color = (color & 0xFFFFFF00u) | alpha;
    }
}

}  // namespace archipel
