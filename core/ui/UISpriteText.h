#pragma once

#include <cstdint>
#include <string>

namespace archipel {

class ItemIconsConfig;

// The inline pictures of items in labels, from the registry's icons configuration.
class UISpriteText {
public:
    // The registry's icons configuration, or nothing.
    static const ItemIconsConfig* Icons();
    // The item's sprite index; 0 without a configuration or an entry for the item.
    static int32_t Index(uint64_t itemID);
    // The soft currency named by the icons configuration (0 when there is none).
    static uint64_t SoftCurrencyID();
};

}  // namespace archipel
