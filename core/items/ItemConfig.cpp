/*
 * Finds the item's sprite index through the current registry's icon configuration, with 0 when
 * either of the two is absent.
 */
#include "core/items/ItemConfig.h"

#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"

namespace archipel {

int32_t ItemConfig::GetIconIndex() const {
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    return icons ? icons->GetItemSpriteIndex(id) : 0;
}

}  // namespace archipel
