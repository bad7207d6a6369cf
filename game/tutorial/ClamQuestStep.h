#pragma once

#include <string>

#include "core/common/Poly.h"
#include "game/tutorial/QuestWindowStep.h"

namespace archipel {

// Completes once the quest is no longer claimable (claimed, or not yet claimable when it looked);
// points at the claim button of the first claimable slot.
class ClamQuestStep : public PolyOf<ClamQuestStep, QuestWindowStep> {
public:
    std::string WaitsFor() const override;

protected:
    void OnStart() override;
    QuestState PointedState() const override { return QuestState::Calimable; }
    const char* PointedControl() const override { return "Claim"; }

private:
    void Check();
};

}  // namespace archipel
