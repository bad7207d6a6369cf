#pragma once

#include <string>

#include "core/app/MonoBase.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace archipel {

class UnitController;

// The health bar over a unit: its fill is the unit's health against its health at spawn, and the
// bar shows only once the unit has been hurt. Authored as paths below the body: `cotent` the bar's
// root, `barT` its filling, whose horizontal scale is the share.
class UnitHealthBarComponent : public engine::ComponentOf<UnitHealthBarComponent, MonoBase> {
public:
    std::string cotent = "HpBar";
    std::string barT = "HpBar/Fill";
    // The bar's fixed world rotation (Euler angles), for a front-end that turns bodies: the bar
    // keeps it whichever way the body faces.
    engine::Vec3 rotation;
    UnitController* controller = nullptr;

    // Follows `unit` from now on.
    void Bind(UnitController& unit);
    // Reads the bound unit's health into the bar.
    void Refresh();
    // The fill's share (0..1) and whether the bar shows, as the front-end draws them.
    float Share() const { return share_; }
    bool Visible() const { return visible_; }

    template <class V>
    void Fields(V& v) {
        v("cotent", cotent);
        v("barT", barT);
        v("rotation", rotation);
    }

private:
    float share_ = 1.f;
    bool visible_ = false;
};

}  // namespace archipel
