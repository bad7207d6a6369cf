#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "engine/Math.h"
#include "game/tutorial/CloseWindowSubStep.h"
#include "game/tutorial/TutorialStep.h"

namespace archipel {

// Completes once a quest go button is pressed, or the quest is no longer in progress.
class ClickGoInQuest : public PolyOf<ClickGoInQuest, TutorialStep> {
public:
    uint64_t questTask = 0;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("questTask", questTask);
        BaseFields(v);
    }

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void Show();

    Subscriptions subscriptions_;
};

}  // namespace archipel
