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

// Completes once the plot holds a building of the kind.
class BuyBuildingStep : public PolyOf<BuyBuildingStep, TutorialStep> {
public:
    ConfigRef<GeneratorConfig> generatorConfig;
    int32_t slotIndex = 0;
    // Added to the new building's produced goods, so that workers have something to carry.
    double addOnStartToProducedResource = 0.0;
    float zoomIn = 0.0f;
    engine::Vec3 offset;

    // The building kind of the latest build step: while the initial tutorial runs, the building
    // list offers only this kind (0 = any). Not cleared when a step ends.
    static inline uint64_t REQUIRED_CONFIG = 0;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("generatorConfig", generatorConfig);
        v("slotIndex", slotIndex);
        v("addOnStartToProducedResource", addOnStartToProducedResource);
        v("zoomIn", zoomIn);
        v("offset", offset);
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
