/*
 * Switches the storage button's badge on while the player's storage is full. Awake resolves the
 * two authored objects, enabling subscribes to goods entering and leaving the storage, and both
 * events lead to Refresh, which asks the storage record afresh.
 */
#include "game/stack/StackIndicator.h"

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/ui/UIFields.h"
#include "game/stack/StackData.h"

namespace archipel {

void StackIndicator::Awake() {
    objContent = UIFields::Resolve(*this, contentPath_, "objContent");
    exclemationMark = UIFields::Resolve(*this, markPath_, "exclemationMark");
}

void StackIndicator::OnEnable() {
    subscriptions_.Add(Events::OnItemAddedToStack, [this](Item&) { Refresh(); });
    subscriptions_.Add(Events::OnItemRemovedFromStack, [this](Item&) { Refresh(); });
    // Events are not heard while disabled, so the state is read anew on enabling.
    Refresh();
}

void StackIndicator::OnDisable() {
    subscriptions_.Clear();
}

void StackIndicator::Refresh() {
    // Without a player or a storage record the badge counts as not full and is hidden.
    StackData* data = App::Player ? StackData::Of(App::Player->inventory) : nullptr;
    exclamationShown = data && data->IsFull(App::Player->inventory);
    // The mark and the badge show and hide together.
    if (auto* mark = exclemationMark.Get()) mark->SetActive(exclamationShown);
    if (auto* content = objContent.Get()) content->SetActive(exclamationShown);
}

}  // namespace archipel
