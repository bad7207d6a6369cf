/*
 * Shows a list of item configs on a row of icons. Set and AddItem change `internalItems` and then
 * call Refresh, which pairs items and icons by index.
 */
#include "core/ui/UICurrencyListComponent.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/items/ItemDatabase.h"
#include "core/ui/UIIcon.h"
#include "core/ui/UIParts.h"

namespace archipel {

void UICurrencyListComponent::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // A negative count would turn into a huge one in the cast to size_t in Icons().
    if (iconCount < 0) throw engine::FieldError::AtKey("iconCount", "expected a count that is not negative");
}

// Looks the icons up on first use. The flag, not the list's size, records this, so an empty result
// is not searched for again.
std::vector<engine::Ref<UIIcon>>& UICurrencyListComponent::Icons() {
    if (!found_) {
        found_ = true;
        for (auto* icon : UIParts::Children<UIIcon>(gameObject(), static_cast<size_t>(iconCount), "Icon"))
            icons.emplace_back(icon);
    }
    return icons;
}

// A null list empties the row, and null entries are skipped.
void UICurrencyListComponent::Set(const std::vector<const ItemConfig*>* items) {
    internalItems.clear();
    if (items)
        for (const auto* item : *items)
            if (item) internalItems.push_back(item);
    Refresh();
}

bool UICurrencyListComponent::AddItem(uint64_t itemID) {
    const auto* config = ItemDatabase::FindAnywhere(itemID);
    if (!config) {
        Log::Wrn("UICurrencyListComponent: unknown item " + std::to_string(itemID));
        return false;
    }
    // An item already listed is not added twice, but the call still refreshes and returns true.
    if (std::find(internalItems.begin(), internalItems.end(), config) == internalItems.end())
        internalItems.push_back(config);
    Refresh();
    return true;
}

void UICurrencyListComponent::Refresh() {
    auto& list = Icons();
    for (size_t i = 0; i < list.size(); ++i) {
        auto* icon = list[i].Get();
        if (!icon) continue;
        // With three icons, two items hide the third icon, while five items leave the last two
        // unshown.
        if (i < internalItems.size())
            icon->Set(internalItems[i], 0.0, 0.0, true);
        else
            icon->Hide();
    }
}

}  // namespace archipel
