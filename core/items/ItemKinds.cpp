/*
 * Makes the item configuration kinds known to the given registry of kinds; the reward kind goes
 * into the separate static PolyKinds<Reward> table, not into the argument.
 */
#include "core/items/ItemKinds.h"

#include "core/common/Poly.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/ItemReward.h"
#include "core/items/ItemsCollection.h"
#include "core/items/Reward.h"
#include "core/items/StackConfig.h"

namespace archipel {

void RegisterItemKinds(ConfigKinds& kinds) {
    kinds.Register<ItemConfig>();
    kinds.Register<ItemIconsConfig>();
    kinds.Register<ItemsCollection>();
    kinds.Register<StackConfig>();
    PolyKinds<Reward>::Register<ItemReward>();
}

}  // namespace archipel
