#pragma once

#include <cstdint>

#include "core/app/Event.h"
#include "game/tutorial/TutorialStep.h"
// The quest states are named through the composition root; the tutorial includes no feature.
#include "core/save/Player.h"

namespace archipel {

// The steps played in the quest window: they name a quest task, point at the quest menu button
// while the window is closed and, while it is open, at one control (claim, go) of the first slot
// whose quest is in the state that control serves and that shows the control; no pointer when
// there is no such slot.
class QuestWindowStep : public TutorialStep {
public:
    uint64_t questTask = 0;

    template <class V>
    void Fields(V& v) {
        v("questTask", questTask);
        BaseFields(v);
    }

protected:
    // The state of the slot pointed at, and the control of that slot.
    virtual QuestState PointedState() const = 0;
    virtual const char* PointedControl() const = 0;

    void Show();
    void OnEnd() override;

    Subscriptions subscriptions_;
};

}  // namespace archipel
