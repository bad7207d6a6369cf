#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/common/ActionResult.h"
#include "core/common/Fields.h"
#include "core/items/Item.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemAmountList.h"
#include "core/items/ItemConfig.h"
#include "core/items/StackRecord.h"

namespace archipel {

class Price;
class StackConfig;

// What the player owns that can be counted, by item kind id; part of the player record.
class Inventory {
public:
    // Timer id of the once-per-second expiry check.
    static constexpr uint64_t INVENTORY_ID = 1000;

    std::map<uint64_t, Item> items;
    // The storage feature's record (StackRecord::Create).
    std::unique_ptr<StackRecord> stackData;
    // Not saved.
    const StackConfig* stackConfig = nullptr;
    std::vector<uint64_t> itemsToRemove;

    Inventory();
    ~Inventory();
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;
    Inventory(Inventory&& other) noexcept;
    Inventory& operator=(Inventory&& other) noexcept;

    // Looks the storage configuration up, makes sure the storage record exists with at least its
    // starting capacity, and starts the expiry check (needs App::Timers).
    void Initialize();

    // Adds round(amount) and rounds the total, halves to even. False, with nothing changed, for a
    // stack item while the stack is full. Throws UnknownItemError for an unknown id.
    bool AddItem(uint64_t id, double amount);
    bool AddItem(const ItemAmount& itemAmount);
    // False, with nothing changed, when the item is not held or not held in that amount. The entry
    // goes when its amount falls to 0 or below.
    bool RemoveItem(uint64_t id, double amount);
    bool RemoveItem(const ItemAmount& itemAmount);

    bool Spend(uint64_t id, double amount);
    bool Spend(const ItemAmount& itemAmount);
    // False for a missing price.
    bool Spend(const Price* price);
    bool Spend(const Price& price);
    // Spends a price, or refuses with what is short: "not enough coins: 40 held, 100 needed".
    ActionResult Pay(const Price& price);
    // Pays every entry it can, in order; an unaffordable entry is skipped. Always true.
    bool Spend(const ItemAmountList& list);

    // Sets round(amount) directly: no stack rule and no stack events; never removes the entry.
    void SetAmount(uint64_t id, double amount);
    // Removes one amount and, only if that succeeded, adds the other (selling goods).
    bool ExchangeItems(const ItemAmount& itemToRemove, const ItemAmount& itemToAdd);

    double GetAmount(uint64_t id) const;
    double GetAmount(const Price& price) const;
    bool HasItem(uint64_t id) const;
    bool HasEnough(uint64_t id, double amount) const;
    bool HasEnough(const ItemAmount& itemAmount) const;
    bool HasEnough(const ItemAmountList& list) const;
    // False for a missing price or a price without currency.
    bool HasEnough(const Price* price) const;
    bool HasEnough(const Price& price) const;

    Item* GetItem(uint64_t id);
    const Item* GetItem(uint64_t id) const;
    // The entry when its kind is a T (an ItemConfig kind), else nullptr.
    template <class T>
    Item* GetItem(uint64_t id) {
        Item* item = GetItem(id);
        return item && dynamic_cast<const T*>(item->FindConfig()) ? item : nullptr;
    }
    // The entries whose kind is a T, in id order.
    template <class T>
    std::vector<Item*> GetAll() {
        std::vector<Item*> out;
        for (auto& [id, item] : items)
            if (dynamic_cast<const T*>(item.FindConfig())) out.push_back(&item);
        return out;
    }
    // The entries whose kind occupies the stack, in id order.
    std::vector<Item*> GetItemsFromStack();
    int32_t GetLevel(uint64_t id) const;

    // The expiry check run by timer INVENTORY_ID: removes every entry whose end stamp has passed.
    void CheckTimers();

    template <class V>
    void Fields(V& v) {
        v("items", items);
        // Made by StackRecord::Create, so a loaded save holds the same kind of record as a new one.
        v("stackData", stackData);
    }

private:
    // The expiry timer calls back through this, so a moved or destroyed inventory is never
    // reached through a stale pointer.
    std::shared_ptr<Inventory*> self_;
};

}  // namespace archipel
