#pragma once

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

// Drives the badge (the Indicator on the same object) of the quest menu button: a check mark while
// a quest can be claimed, otherwise the number of active quests.
class QuestIndicator : public engine::ComponentOf<QuestIndicator, MonoBase> {
public:
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
