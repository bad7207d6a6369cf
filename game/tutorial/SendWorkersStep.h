#pragma once

#include <cstdint>
#include <string>

#include "core/common/Poly.h"
#include "game/tutorial/SlotStep.h"

namespace archipel {

// Completes once `count` workers have left the building of plot `slotIndex`.
class SendWorkersStep : public PolyOf<SendWorkersStep, SlotStep> {
public:
    int32_t count = 1;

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
    void Show() override;
};

}  // namespace archipel
