/*
 * Declares a tutorial step that counts workers leaving one plot, with its target, plot and zoom
 * exposed through Fields.
 */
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

// Completes once `count` workers have left the building of plot `slotIndex`.
class SendWorkersStep : public PolyOf<SendWorkersStep, TutorialStep> {
public:
    // Compared only after a worker has been counted, so 0 still needs one worker, just as 1 does.
    int32_t count = 1;
    int32_t slotIndex = 0;
    float zoomIn = 0.0f;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("slotIndex", slotIndex);
        v("zoomIn", zoomIn);
        BaseFields(v);
    }

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void Show();

    // The handlers capture this, so OnEnd clears them.
    Subscriptions subscriptions_;
};

}  // namespace archipel
