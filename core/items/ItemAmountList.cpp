/*
 * Keeps amounts per item id and compares them with a price list, so that a price can be paid in
 * several steps. IsPayedUp relies on GetAmount reading a missing entry as 0. In a payment,
 * GetPossibleAmountToPay limits the step and PayIn then books it here and takes it out of the
 * inventory. The overloads without an inventory argument forward to the ones that take it, passing
 * the current player's.
 */
#include "core/items/ItemAmountList.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"

namespace archipel {

namespace {
// The player's inventory; an empty one stands in while there is no player, so nothing is held.
Inventory& PlayerInventory() {
    if (App::Player) return App::Player->inventory;
    static Inventory none;
    // The caller gets a mutable reference to this shared object, so it is emptied on each call to
    // drop whatever an earlier caller put in.
    none.items.clear();
    return none;
}
}  // namespace

void ItemAmountList::Add(const ItemAmount& item) {
    for (auto& entry : items) {
        if (entry.itemID == item.itemID) {
            entry.amount += item.amount;
            return;
        }
    }
    items.push_back(item);
}

double ItemAmountList::GetAmount(uint64_t id) const {
    for (const auto& entry : items)
        if (entry.itemID == id) return entry.amount;
    return 0.0;
}

// A price of 0 is paid up even without an entry, because the lookup then gives 0 and 0 <= 0 holds.
bool ItemAmountList::IsPayedUp(const ItemAmount& price) const {
    return price.amount <= GetAmount(price.itemID);
}

bool ItemAmountList::IsPayedUp(const ItemAmountList& totalPriceList) const {
    return std::all_of(totalPriceList.items.begin(), totalPriceList.items.end(),
                       [this](const ItemAmount& price) { return IsPayedUp(price); });
}

// Each required entry is compared with the held amount independently of the others: 3 held against
// 5 required leaves 2 missing, while 5 held adds no entry.
ItemAmountList ItemAmountList::GetMissingItems(const ItemAmountList& other) const {
    ItemAmountList missing;
    for (const auto& required : other.items) {
        const bool covered = std::any_of(items.begin(), items.end(), [&](const ItemAmount& entry) {
            return entry.itemID == required.itemID && entry.amount >= required.amount;
        });
        if (covered) continue;
        // GetAmount is 0 without an entry, which leaves the full amount missing.
        missing.items.emplace_back(required.itemID, required.amount - GetAmount(required.itemID));
    }
    return missing;
}

bool ItemAmountList::HasEnough(const ItemAmountList& other) const {
    return GetMissingItems(other).items.empty();
}

std::pair<int, int> ItemAmountList::GetProgress(const ItemAmountList& priceList) const {
    const auto paid = std::count_if(priceList.items.begin(), priceList.items.end(),
                                    [this](const ItemAmount& price) { return IsPayedUp(price); });
    return {static_cast<int>(paid), static_cast<int>(priceList.items.size())};
}

// The result is a copy even when an entry is appended, so changing it leaves the list as it was.
ItemAmount ItemAmountList::GetOrCreateItem(uint64_t id, bool create) {
    for (const auto& entry : items)
        if (entry.itemID == id) return entry;
    ItemAmount fresh(id, 0.0);
    if (create) items.push_back(fresh);
    return fresh;
}

ItemAmount ItemAmountList::GetPossibleAmountToPay(uint64_t id, const ItemAmountList& totalPriceList) const {
    return GetPossibleAmountToPay(id, totalPriceList, PlayerInventory());
}

ItemAmount ItemAmountList::GetPossibleAmountToPay(uint64_t id, const ItemAmountList& totalPriceList,
                                                  const Inventory& inventory) const {
    // With a total of 10, 4 already paid and 3 in the inventory, 6 is still owed and 3 can be
    // paid.
    const double still = totalPriceList.GetAmount(id) - GetAmount(id);
    // More paid in than the total asks for gives a negative rest, which must not turn into a
    // negative payment.
    if (still < 0.0) return {id, 0.0};
    return {id, std::min(still, inventory.GetAmount(id))};
}

void ItemAmountList::PayIn(uint64_t id, const ItemAmountList& totalPriceList) {
    PayIn(id, totalPriceList, PlayerInventory());
}

void ItemAmountList::PayIn(uint64_t id, const ItemAmountList& totalPriceList, Inventory& inventory) {
    // Computed before Add, because booking the payment raises GetAmount and so lowers what is
    // still owed; both sides then use this one amount.
    const ItemAmount possible = GetPossibleAmountToPay(id, totalPriceList, inventory);
    if (possible.amount == 0.0) return;
    Add(possible);
    inventory.RemoveItem(possible);
}

bool ItemAmountList::CanPlayerAddSomeItems(const ItemAmountList& totalPriceList) const {
    return CanPlayerAddSomeItems(totalPriceList, PlayerInventory());
}

bool ItemAmountList::CanPlayerAddSomeItems(const ItemAmountList& totalPriceList,
                                           const Inventory& inventory) const {
    return std::any_of(totalPriceList.items.begin(), totalPriceList.items.end(),
                       [&](const ItemAmount& price) {
                           // A holding above 0 is enough, even when it cannot cover the whole
                           // rest.
                           return !IsPayedUp(price) && inventory.GetAmount(price.itemID) > 0.0;
                       });
}

}  // namespace archipel
