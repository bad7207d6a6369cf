#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/configs/ConfigRef.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemConfig.h"

namespace archipel {

class Price;

// Names the four currencies and maps item kinds to their pictures in the text renderer's sprite set,
// so labels can show an item inline ("<sprite=3>").
class ItemIconsConfig : public ConfigOf<ItemIconsConfig> {
public:
    struct ItemConfigWrapper {
        ConfigRef<ItemConfig> config;
        int32_t spriteIndex = 0;

        template <class V>
        void Fields(V& v) {
            v("config", config);
            v("spriteIndex", spriteIndex);
        }
    };

    ConfigRef<ItemConfig> SoftCurrency;
    ConfigRef<ItemConfig> HardCurrency;
    ConfigRef<ItemConfig> ExpCurrency;
    ConfigRef<ItemConfig> ResearchCurrency;
    // Authored, not read.
    std::string missingSprite;
    std::vector<ItemConfigWrapper> itemIconIndexes;

    // The sprite index of the first entry for this item; 0 when it has none.
    int32_t GetItemSpriteIndex(uint64_t itemTplID) const;
    int32_t GetItemSpriteIndex(const ItemConfig& config) const { return GetItemSpriteIndex(config.id); }
    int32_t GetItemSpriteIndex(const ItemAmount& item) const { return GetItemSpriteIndex(item.itemID); }

    // "<sprite=N>" with the item's sprite index.
    std::string GetIconText(uint64_t itemTplID) const;
    std::string GetIconText(const ItemConfig& config) const { return GetIconText(config.id); }
    std::string GetIconText(const Price& price) const;
    std::string SoftCurrencyIcon() const { return GetIconText(SoftCurrency.id); }
    std::string HardCurrencyIcon() const { return GetIconText(HardCurrency.id); }
    std::string ExpCurrencyIcon() const { return GetIconText(ExpCurrency.id); }

    // The text for a sprite index.
    static std::string SpriteText(int32_t index);

    template <class V>
    void Fields(V& v) {
        v("SoftCurrency", SoftCurrency);
        v("HardCurrency", HardCurrency);
        v("ExpCurrency", ExpCurrency);
        v("ResearchCurrency", ResearchCurrency);
        v("missingSprite", missingSprite);
        v("itemIconIndexes", itemIconIndexes);
    }
};

}  // namespace archipel
