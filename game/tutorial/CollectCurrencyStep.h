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

// Completes once the player holds `amount` of the currency.
class CollectCurrencyStep : public PolyOf<CollectCurrencyStep, TutorialStep> {
public:
    ConfigRef<ItemConfig> currencyConfig;
    double amount = 0.0;
    // Also point at a building that produces the currency.
    bool showHelpers = false;

    std::string WaitsFor() const override;

    template <class V>
    void Fields(V& v) {
        v("currencyConfig", currencyConfig);
        v("amount", amount);
        v("showHelpers", showHelpers);
        BaseFields(v);
    }

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void Show();
    void Check();
    Subscriptions subscriptions_;
};

}  // namespace archipel
