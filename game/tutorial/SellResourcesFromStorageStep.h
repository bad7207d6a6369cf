#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "core/items/ItemConfig.h"
#include "engine/Math.h"
#include "game/tutorial/CloseWindowSubStep.h"
#include "game/tutorial/TutorialStep.h"

namespace archipel {

// Completes once `amountToSell` of the item has been sold from the storage and the storage has been
// closed.
class SellResourcesFromStorageStep : public PolyOf<SellResourcesFromStorageStep, TutorialStep> {
public:
    ConfigRef<ItemConfig> itemToSellConfig;
    double amountToSell = 0.0;
    float zoomIn = 0.0f;
    bool requiresQuest = false;
    uint64_t requiredQuest = 0;
    // Shown in the quest-giver dialog the first time the storage opens during the step.
    std::vector<std::string> stackDialogs;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("itemToSellConfig", itemToSellConfig);
        v("amountToSell", amountToSell);
        v("zoomIn", zoomIn);
        v("requiresQuest", requiresQuest);
        v("requiredQuest", requiredQuest);
        v("stackDialogs", stackDialogs);
        BaseFields(v);
    }

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void Show();
    std::unique_ptr<CloseWindowSubStep> closing_;
    bool sold_ = false;
    bool dialogShown_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
