#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/common/Fields.h"
#include "core/items/ItemAmount.h"

namespace archipel {

class Inventory;

// A list of amounts by item kind: prices paid in instalments, what has been paid so far, required
// inputs. Built with Add it holds at most one entry per item id; lookups use the first entry.
class ItemAmountList {
public:
    std::vector<ItemAmount> items;

    ItemAmountList() = default;
    explicit ItemAmountList(std::vector<ItemAmount> entries) : items(std::move(entries)) {}

    // Adds to the first entry of the same id, or appends a new entry.
    void Add(const ItemAmount& item);
    // The amount of the first entry with this id, 0 when there is none.
    double GetAmount(uint64_t id) const;

    bool IsPayedUp(const ItemAmount& price) const;
    // Every entry of the total price is paid up in this list.
    bool IsPayedUp(const ItemAmountList& totalPriceList) const;
    // What this list still lacks to cover `other`, entry by entry.
    ItemAmountList GetMissingItems(const ItemAmountList& other) const;
    bool HasEnough(const ItemAmountList& other) const;
    // (entries of `priceList` already paid up here, entries of `priceList`).
    std::pair<int, int> GetProgress(const ItemAmountList& priceList) const;
    // A copy of the first entry for this id, or (id, 0); with `create` a missing entry is appended.
    ItemAmount GetOrCreateItem(uint64_t id, bool create);

    // How much of `id` can be paid now: what is still owed, limited by what the inventory holds.
    ItemAmount GetPossibleAmountToPay(uint64_t id, const ItemAmountList& totalPriceList) const;
    ItemAmount GetPossibleAmountToPay(uint64_t id, const ItemAmountList& totalPriceList,
                                      const Inventory& inventory) const;
    // Moves the possible amount from the inventory into this list.
    void PayIn(uint64_t id, const ItemAmountList& totalPriceList);
    void PayIn(uint64_t id, const ItemAmountList& totalPriceList, Inventory& inventory);
    // Some entry of the total price is still owed and the inventory holds some of it.
    bool CanPlayerAddSomeItems(const ItemAmountList& totalPriceList) const;
    bool CanPlayerAddSomeItems(const ItemAmountList& totalPriceList, const Inventory& inventory) const;

    bool operator==(const ItemAmountList&) const = default;

    template <class V>
    void Fields(V& v) {
        v("items", items);
    }
};

}  // namespace archipel
