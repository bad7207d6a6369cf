#pragma once

#include "core/app/MonoBase.h"
#include "core/audio/AudioEntry.h"
#include "core/configs/ConfigRef.h"
#include "engine/Object.h"

namespace archipel {

class UnitController;

// How a unit's hit is delivered: in melee, the target takes the unit's damage at once.
class BaseAttackComponent : public engine::ComponentOf<BaseAttackComponent, MonoBase> {
public:
    // Played with every hit (optional), at most three at once.
    ConfigRef<AudioEntry> attackSound;
    // The unit's own controller, looked up when the component is created (or first needed).
    UnitController* thisUnit = nullptr;

    virtual void Attack(UnitController& target);

    template <class V>
    void Fields(V& v) {
        v("attackSound", attackSound);
    }

protected:
    void Awake() override;
    UnitController* ThisUnit();
    void PlayAttackSound() const;
};

}  // namespace archipel
