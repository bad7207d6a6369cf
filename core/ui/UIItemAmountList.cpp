/*
 * Pairs the required items with the child icons by position and hides the icons left over. Items
 * beyond the last icon are not shown.
 */
#include "core/ui/UIItemAmountList.h"

#include <nlohmann/json.hpp>

#include "core/items/ItemAmountList.h"
#include "core/ui/UIIcon.h"
#include "core/ui/UIParts.h"
#include "engine/Engine.h"

namespace archipel {

void UIItemAmountList::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // Icons casts the count to an unsigned size, where a negative one would become huge.
    if (iconCount < 0) throw engine::FieldError::AtKey("iconCount", "expected a count that is not negative");
}

std::vector<engine::Ref<UIIcon>>& UIItemAmountList::Icons() {
    if (!found_) {
        // Set before the search, so children are gathered once and later ones are not picked up.
        found_ = true;
        for (auto* icon : UIParts::Children<UIIcon>(gameObject(), static_cast<size_t>(iconCount), "Icon"))
            icons.emplace_back(icon);
    }
    return icons;
}

void UIItemAmountList::SetRequired(const ItemAmountList& list) {
    auto& all = Icons();
    for (size_t i = 0; i < all.size(); ++i) {
        auto* icon = all[i].Get();
        if (!icon) continue;
        if (i < list.items.size())
            icon->SetRequired(list.items[i]);
        else
            icon->Hide();
    }
}

}  // namespace archipel
