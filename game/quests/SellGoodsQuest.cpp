/*
 * Counts sold goods: each OnItemExchanged event whose given item is itemToSell adds its amount to
 * the progress, then tests for completion.
 */
#include "game/quests/SellGoodsQuest.h"

#include "core/app/Events.h"
#include "core/items/ItemAmount.h"
#include "core/ui/WindowID.h"

namespace archipel {

void SellGoodsQuest::OnStart() {
    watch_ = Subscription(Events::OnItemExchanged, [this](const ItemAmount& given, const ItemAmount&) {
        if (given.itemID != itemToSell.id) return;
        // Progress grows by goods, not by exchanges: giving away 5 and then 3 adds 8.
        AddProgress(given.amount);
        CompleteIfReached();
    });
}

std::optional<WindowID> SellGoodsQuest::GoWindow() const {
    return WindowID::StackPopup;
}

void SellGoodsQuest::CheckReference(FieldReader& reader) const {
    if (itemToSell.id != 0) return;
    reader.Enter("itemToSell");
    reader.Fail("expected the item to sell");
}

}  // namespace archipel
