#pragma once

#include <cstdint>

#include "core/app/MonoBase.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"
#include "game/arena/UnitTeam.h"

namespace archipel {

// Marks a look of a unit body that takes its side's colour.
class UnitBodyElement : public engine::ComponentOf<UnitBodyElement, MonoBase> {
public:
    template <class V>
    void Fields(V&) {}
};

// The side colours of a unit body: every UnitBodyElement below it shows `red` on the enemy's side
// and `blue` on the player's (0xRRGGBBAA, authored "#RRGGBB").
class UnitColorComponent : public engine::ComponentOf<UnitColorComponent, MonoBase> {
public:
    uint32_t red = 0xD64545FFu;
    uint32_t blue = 0x2F80EDFFu;

    uint32_t ColorOf(UnitTeam team) const { return team == UnitTeam::Enemy ? red : blue; }
    // Colours every marked look of the body (inactive ones too) for `team`; the number coloured.
    int Apply(UnitTeam team) const;

    template <class V>
    void Fields(V& v) {
        v("red", engine::ColorField(red));
        v("blue", engine::ColorField(blue));
    }
};

}  // namespace archipel
