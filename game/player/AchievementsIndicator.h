#pragma once

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

// Drives the badge (the Indicator on the same object) of the achievements menu button: a check
// mark exactly while some achievement level can be claimed.
class AchievementsIndicator : public engine::ComponentOf<AchievementsIndicator, MonoBase> {
public:
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
