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
// Configuration kinds are named through the composition root; the tutorial includes no feature.
#include "core/save/Player.h"

namespace archipel {

// Completes once the expedition has been sent, has returned and its rewards have been claimed.
class SendExpeditionStep : public PolyOf<SendExpeditionStep, TutorialStep> {
public:
    ConfigRef<ExpeditionConfig> expeditionToSend;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("expeditionToSend", expeditionToSend);
        BaseFields(v);
    }

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void Show();
    int32_t State() const;
    std::unique_ptr<CloseWindowSubStep> closing_;
    // Its rewards were claimed during this step (a daily reset may have restarted it since).
    bool claimed_ = false;
    bool wasCompleted_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
