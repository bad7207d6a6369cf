#pragma once

#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

// A short effect of the battle (a hit, a death, an impact): it grows from its authored size to
// `endScale` times it over `lifetime` seconds of game time, then removes itself.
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
};

}  // namespace archipel
