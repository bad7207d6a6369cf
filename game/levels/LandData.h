#pragma once

#include "core/configs/BaseData.h"
#include "core/items/ItemAmountList.h"
#include "game/levels/LandConfig.h"

namespace archipel {

// Whether a land is unlocked and what has been paid toward it so far.
class LandData : public BaseDataOf<LandConfig> {
public:
    bool isUnlocked = false;
    // Kept between visits of the pay window.
    ItemAmountList payedAmount;

    template <class V>
    void Fields(V& v) {
        v("isUnlocked", isUnlocked);
        v("payedAmount", payedAmount);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
