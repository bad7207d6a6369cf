#pragma once

#include <cstdint>

#include "core/app/MonoBase.h"
#include "core/configs/ConfigRef.h"
#include "engine/Object.h"
#include "game/arena/UnitConfig.h"

namespace archipel {

// The root of an enemy squad template: its child unit bodies take the health and damage of
// `unitConfig` times `statsMlt`, and its range and speeds unchanged.
class UnitSquadComponent : public engine::ComponentOf<UnitSquadComponent, MonoBase> {
public:
    ConfigRef<UnitConfig> unitConfig;
    float statsMlt = 1.f;
    // Layout aids of authoring.
    int32_t columns = 5;
    int32_t rows = 5;
    float spacing = 1.f;

    // The stats the squad's units fight with.
    UnitStats SquadStats(const UnitStats& kind) const {
        UnitStats out = kind;
        out.health = kind.health * statsMlt;
        out.damage = kind.damage * statsMlt;
        return out;
    }

    template <class V>
    void Fields(V& v) {
        v("unitConfig", unitConfig);
        v("statsMlt", statsMlt);
        v("columns", columns);
        v("rows", rows);
        v("spacing", spacing);
    }
};

}  // namespace archipel
