/*
 * Fills a row of icons from the authored items and the player's inventory. Refresh runs on
 * enabling and after each item change or completed research, rewriting every entry in place.
 */
#include "game/researches/UIMaterialList.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/save/Player.h"

namespace archipel {

void UIMaterialList::OnEnable() {
    subscriptions_.Add(Events::OnResearchComplete, [this](uint64_t) { Refresh(); });
    // The amounts follow what the player holds.
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) { Refresh(); });
    Refresh();
}

void UIMaterialList::OnDisable() {
    subscriptions_.Clear();
}

void UIMaterialList::Refresh() {
    // Keeps icons and items index for index; an item that does not resolve is hidden but keeps its
    // place.
    icons.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Icon& shown = icons[i];
        const ItemConfig* item = items[i].Get();
        shown.item = items[i].id;
        shown.icon.sprite = item ? item->icon : std::string();
        shown.icon.visible = item != nullptr;
        shown.amount.text =
            App::Player && item ? NumberUtils::Format(App::Player->inventory.GetAmount(item->id)) : std::string();
        shown.amount.visible = item != nullptr;
    }
}

}  // namespace archipel
