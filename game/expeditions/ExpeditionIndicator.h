#pragma once

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

// Drives the badge (the Indicator on the same object) of the expedition menu button: a check
// mark while a voyage waits to be claimed, otherwise the number of voyages a ship in port could
// start now.
class ExpeditionIndicator : public engine::ComponentOf<ExpeditionIndicator, MonoBase> {
public:
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
