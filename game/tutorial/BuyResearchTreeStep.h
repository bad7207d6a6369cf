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

// Completes once the research is completed and its windows are closed.
class BuyResearchTreeStep : public PolyOf<BuyResearchTreeStep, TutorialStep> {
public:
    ConfigRef<ResearchConfig> config;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("config", config);
        BaseFields(v);
    }

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void Show();
    std::unique_ptr<CloseWindowSubStep> closing_;
    Subscriptions subscriptions_;
};

}  // namespace archipel
