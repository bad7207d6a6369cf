/*
 * Turns an item id into the inline sprite tag used in labels: the id gives an index, and
 * SpriteText formats it.
 */
#include "core/items/ItemIconsConfig.h"

#include <fmt/format.h>

#include "core/items/Price.h"

namespace archipel {

int32_t ItemIconsConfig::GetItemSpriteIndex(uint64_t itemTplID) const {
    for (const auto& wrapper : itemIconIndexes)
        if (wrapper.config.id == itemTplID) return wrapper.spriteIndex;
    // An unlisted item thus looks the same as one listed with sprite 0.
    return 0;
}

std::string ItemIconsConfig::GetIconText(uint64_t itemTplID) const {
    return SpriteText(GetItemSpriteIndex(itemTplID));
}

std::string ItemIconsConfig::GetIconText(const Price& price) const {
    return GetIconText(price.currency.id);
}

std::string ItemIconsConfig::SpriteText(int32_t index) {
    return fmt::format("<sprite={}>", index);
}

}  // namespace archipel
