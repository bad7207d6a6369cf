#pragma once

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/Fields.h"
#include "engine/Object.h"

namespace archipel {

// Drives the badge (the Indicator on the same object) of a research menu button. The upgrade
// indicator counts the upgrade researches the player can buy a point of now; the other one shows
// an exclamation mark while the player holds any research currency.
class ResearchIndicator : public engine::ComponentOf<ResearchIndicator, MonoBase> {
public:
    bool isUpgradeIndicator = false;

    void Refresh();

    template <class V>
    void Fields(V& v) {
        v("isUpgradeIndicator", isUpgradeIndicator);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
