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
#include "game/tutorial/SlotStep.h"

namespace archipel {

// Completes once the speed (production time) of the building on plot `slotIndex` has reached
// `targetLevel` and its window has been closed.
class UpgradeBuildingStep : public PolyOf<UpgradeBuildingStep, SlotStep> {
public:
    int32_t targetLevel = 1;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("slotIndex", slotIndex);
        v("targetLevel", targetLevel);
        v("zoomIn", zoomIn);
        BaseFields(v);
    }

protected:
    void OnStart() override;
    void OnEnd() override;
    void Show() override;

private:
    void BlockOtherUpgrades(bool block);
    int32_t Level() const;
    std::unique_ptr<CloseWindowSubStep> closing_;
    std::vector<std::pair<std::string, std::function<std::string()>>> blocked_;
};

}  // namespace archipel
