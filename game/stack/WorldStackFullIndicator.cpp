/*
 * Turns a world icon on while the player's storage is full and off otherwise. Awake finds the
 * icon, and while the component is enabled, item additions and exchanges make Refresh ask the
 * storage data again.
 */
#include "game/stack/WorldStackFullIndicator.h"

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/ui/UIFields.h"
#include "core/ui/UIWorldSpaceIcon.h"
#include "game/stack/StackData.h"

namespace archipel {

void WorldStackFullIndicator::Awake() {
    if (iconPath_.empty()) {
        if (!icon) icon = gameObject().GetComponent<UIWorldSpaceIcon>();
        return;
    }
    auto* object = UIFields::Resolve(*this, iconPath_);
    // A path that resolves to nothing, or to an object without the icon, leaves the reference
    // null, and Refresh then does nothing.
    icon = object ? object->GetComponent<UIWorldSpaceIcon>() : nullptr;
    if (!icon) Log::Err("WorldStackFullIndicator: no UIWorldSpaceIcon at '" + iconPath_ + "'");
}

void WorldStackFullIndicator::OnEnable() {
    subscriptions_.Add(Events::OnItemAddedToStack, [this](Item&) { Refresh(); });
    subscriptions_.Add(Events::OnItemExchanged, [this](const ItemAmount&, const ItemAmount&) { Refresh(); });
    // Catches up with changes made while the subscriptions were cleared.
    Refresh();
}

void WorldStackFullIndicator::OnDisable() {
    subscriptions_.Clear();
}

void WorldStackFullIndicator::Refresh() {
    StackData* data = App::Player ? StackData::Of(App::Player->inventory) : nullptr;
    auto* marker = icon.Get();
    if (!data || !marker) return;
    marker->Set(data->IsFull(App::Player->inventory));
}

}  // namespace archipel
