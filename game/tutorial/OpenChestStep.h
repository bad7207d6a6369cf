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

// Completes once a chest of the type is opened (at once when there is none free now).
class OpenChestStep : public PolyOf<OpenChestStep, TutorialStep> {
public:
    ChestType chestType = ChestType::Worker;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("chestType", chestType);
        BaseFields(v);
    }

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void Show();
    const ChestData* Chest() const;
    bool IsFreeNow() const;
    Subscriptions subscriptions_;
};

}  // namespace archipel
