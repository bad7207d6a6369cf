#pragma once

#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

class UnitController;

// Receives the hit event of a body's attack clip and hands it to the body's controller, which
// delivers the hit.
class AttackEventHandlerComponent : public engine::ComponentOf<AttackEventHandlerComponent, MonoBase> {
public:
    // The controller of the body: on this object or above it, looked up when first needed.
    UnitController* unitController = nullptr;

    // The attack clip's hit event.
    void AttackPerformed();

    template <class V>
    void Fields(V&) {}

protected:
    void Awake() override;

private:
    UnitController* Controller();
};

}  // namespace archipel
