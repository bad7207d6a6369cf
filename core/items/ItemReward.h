#pragma once

#include <cstdint>
#include <functional>

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "core/items/ItemConfig.h"
#include "core/items/Reward.h"

namespace archipel {

class Inventory;

// Grants an amount of one item kind, constant or drawn from a range.
class ItemReward : public PolyOf<ItemReward, Reward> {
public:
    enum class AmountType : int32_t { Constant = 0, Random = 1 };

    ConfigRef<ItemConfig> item;
    AmountType amountType = AmountType::Constant;
    // Fly currency icons to their counter when executed.
    bool useParticles = false;
    double amount = 0.0;
    double amountMin = 0.0;
    double amountMax = 0.0;

    // Plays the currency fly-to-counter effect (item id, number of icons). Installed by the effects
    // layer; nothing is played while it is empty.
    static inline std::function<void(uint64_t, int)> playCurrencyParticles;

    const ItemConfig* Item() const { return item.Get(); }
    // The amount granted, rounded halves to even. A random amount is drawn afresh on every call.
    double Amount() const;
    // The amount a window shows before the reward is granted: the most a random amount can be.
    double ShownAmount() const { return amountType == AmountType::Random ? amountMax : amount; }
    void SetAmount(double value) { amount = value; }

    // Adds Amount() of the item to the player's inventory (when there is a player).
    void Execute() override;
    // The same into a given inventory; returns what the inventory's AddItem returned.
    bool Execute(Inventory& inventory);

    template <class V>
    void Fields(V& v) {
        v("item", item);
        v("amountType", amountType);
        v("useParticles", useParticles);
        v("amount", amount);
        v("amountMin", amountMin);
        v("amountMax", amountMax);
    }
};

}  // namespace archipel
