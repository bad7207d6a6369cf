#pragma once

#include <cstdint>
#include <vector>

#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

class ItemConfig;
class UIIcon;

// A row of currency icons, each showing one item with the held amount; icons beyond the list are
// hidden. The icons are the UIIcon children, found on first use ("iconCount" authored: made when
// the children are fewer).
class UICurrencyListComponent : public engine::ComponentOf<UICurrencyListComponent, MonoBase> {
public:
    std::vector<engine::Ref<UIIcon>> icons;
    std::vector<const ItemConfig*> internalItems;
    int32_t iconCount = 0;

    // A null list means an empty one.
    void Set(const std::vector<const ItemConfig*>* items);
    void Set(const std::vector<const ItemConfig*>& items) { Set(&items); }
    // Appends the item when it is not listed yet, and refreshes. False for an unknown id.
    bool AddItem(uint64_t itemID);
    void Refresh();

    template <class V>
    void Fields(V& v) {
        v("iconCount", iconCount);
    }
    void Load(const nlohmann::json& fields) override;

private:
    std::vector<engine::Ref<UIIcon>>& Icons();
    bool found_ = false;
};

}  // namespace archipel
