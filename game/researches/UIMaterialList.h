#pragma once

#include <cstdint>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/Fields.h"
#include "core/configs/ConfigRef.h"
#include "core/items/ItemConfig.h"
#include "core/ui/UIImage.h"
#include "core/ui/UIText.h"

namespace archipel {

// A fixed row of item kinds shown as icons, each with the amount the player holds: the research
// points and materials the research windows spend.
//
// Authored: "items" (item ids).
class UIMaterialList : public engine::ComponentOf<UIMaterialList, MonoBase> {
public:
    struct Icon {
        uint64_t item = 0;
        UIImage icon;
        UIText amount;
    };

    std::vector<ConfigRef<ItemConfig>> items;
    // One per entry of `items`, in that order.
    std::vector<Icon> icons;

    void Refresh();

    template <class V>
    void Fields(V& v) {
        v("items", items);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
