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

// Shows the quest-giver dialog with its texts; completes when the player has clicked through.
class ShowDialogStep : public PolyOf<ShowDialogStep, TutorialStep> {
public:
    // Localisation keys, in order.
    std::vector<std::string> texts;
    // Seconds before the dialog appears.
    float delay = 0.0f;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("texts", texts);
        v("delay", delay);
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
