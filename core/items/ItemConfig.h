#pragma once

#include <cstdint>
#include <string>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// An item kind: a currency, a good, a material, a chest key. Its id is the item id everywhere.
class ItemConfig : public ConfigOf<ItemConfig> {
public:
    enum class Type : int32_t { Common = 0, Currency = 1, Material = 2 };
    // Selects the icon's background colour.
    enum class Quality : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

    std::string title = "item";
    std::string description = "item description";
    int32_t duration = 0;
    // Selling price of one unit (the storage sells goods for soft currency).
    double valueInSoftCurrency = 0.0;
    double valueInHardCurrency = 0.0;
    // A good that occupies the storage stack.
    bool isAddedToStack = false;
    // Name of the icon sprite.
    std::string icon;
    Type type = Type::Common;
    Quality quality = Quality::Common;

    // The item's picture in the text renderer's sprite set (from the registry's icon configuration).
    int32_t GetIconIndex() const;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("description", description);
        v("duration", duration);
        v("valueInSoftCurrency", valueInSoftCurrency);
        v("valueInHardCurrency", valueInHardCurrency);
        v("isAddedToStack", isAddedToStack);
        v("icon", icon);
        v("type", type);
        v("quality", quality);
    }
};

}  // namespace archipel
