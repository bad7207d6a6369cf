#pragma once

#include "core/app/MonoBase.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel {

// The ground that takes deploy taps: a tap on its collider deploys the selected unit kind there.
class ArenaSpawnAreaComponent : public engine::ComponentOf<ArenaSpawnAreaComponent, MonoBase> {
public:
    void OnTap(const engine::Vec3& position);

    template <class V>
    void Fields(V&) {}
};

}  // namespace archipel
