#pragma once

#include <string>

#include "core/common/Fields.h"
#include "core/configs/ConfigRef.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemConfig.h"

namespace archipel {

// An amount of one currency, authored in configurations. Records that hold a price never write it
// into the save file.
class Price {
public:
    ConfigRef<ItemConfig> currency;
    double amount = 0.0;

    Price() = default;
    Price(ConfigRef<ItemConfig> currencyRef, double value) : currency(currencyRef), amount(value) {}
    // A copy of `other`, or an empty price when there is none.
    explicit Price(const Price* other) {
        if (other) *this = *other;
    }

    ItemAmount ToItemAmount() const { return {currency.id, amount}; }
    // The amount in the player's number format.
    std::string ToString() const;

    template <class V>
    void Fields(V& v) {
        v("currency", currency);
        v("amount", amount);
    }
};

}  // namespace archipel
