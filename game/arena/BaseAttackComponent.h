#pragma once

#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

class UnitController;

// How a unit's hit is delivered: in melee, the target takes the unit's damage at once.
class BaseAttackComponent : public engine::ComponentOf<BaseAttackComponent, MonoBase> {
public:
    virtual void Attack(UnitController& target);

    template <class V>
    void Fields(V&) {}

protected:
    UnitController* ThisUnit() const;
};

}  // namespace archipel
