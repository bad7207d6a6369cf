#pragma once

#include <cstdint>
#include <string>

#include "core/common/Fields.h"

namespace archipel {

// A number of units of one item kind: prices, rewards, required inputs.
struct ItemAmount {
    uint64_t itemID = 0;
    double amount = 0.0;

    ItemAmount() = default;
    ItemAmount(uint64_t id, double value) : itemID(id), amount(value) {}

    void FromOther(const ItemAmount& other) {
        itemID = other.itemID;
        amount = other.amount;
    }
    // The item's inline icon, a space and the amount as a price ("<sprite=3> 1.5K").
    std::string ToPrice() const;

    bool operator==(const ItemAmount&) const = default;

    template <class V>
    void Fields(V& v) {
        v("itemID", itemID);
        v("amount", amount);
    }
};

}  // namespace archipel
