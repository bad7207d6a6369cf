#pragma once

#include <string>

#include "core/common/Poly.h"
#include "game/tutorial/QuestWindowStep.h"

namespace archipel {

// Completes once a quest go button is pressed, or the quest is no longer in progress; points at
// the go button of the first slot in progress.
class ClickGoInQuest : public PolyOf<ClickGoInQuest, QuestWindowStep> {
public:
    std::string WaitsFor() const override;

protected:
    void OnStart() override;
    QuestState PointedState() const override { return QuestState::InProgress; }
    const char* PointedControl() const override { return "Go"; }
};

}  // namespace archipel
