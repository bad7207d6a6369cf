#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel::engine {
class SpriteRenderer;
}

namespace archipel {

// A short effect of the battle (a hit, a death, an impact): over `lifetime` seconds of game time it
// grows from its authored size to `endScale` times it and fades out, then removes itself.
class ArenaFxComponent : public engine::ComponentOf<ArenaFxComponent, MonoBase> {
public:
    float lifetime = 0.4f;
    float endScale = 1.6f;

    // --- run time
    float age = 0.f;

    template <class V>
    void Fields(V& v) {
        v("lifetime", lifetime);
        v("endScale", endScale);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Vec3 startScale_{1.f, 1.f, 1.f};
    // The looks of the effect and their authored colours.
    std::vector<std::pair<engine::SpriteRenderer*, uint32_t>> looks_;
};

}  // namespace archipel
