/*
 * Builds an item's token from the running game's configuration. ForIcon and ForSprite only search
 * for an item id and hand it to ForItem, which fills in the fields, so the three agree on how an
 * item looks. Without a registry or a match, the defaults of ItemGlyph remain.
 */
#include "frontend/model/ItemGlyph.h"

#include <array>

#include "core/configs/MasterConfig.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemIconsConfig.h"

namespace archipel::frontend {

namespace {

// Warm, well-separated tones that read on both the ocean and the panels.
constexpr std::array<uint32_t, 10> kPalette{0xB5651DFFu, 0x8E9AA6FFu, 0xB0428CFFu, 0x3E8FD6FFu, 0xD9822BFFu,
                                            0x5FA55AFFu, 0xC94C4CFFu, 0x7A5CC7FFu, 0x2FA6A0FFu, 0xA88F3BFFu};

// The first UTF-8 character of a text, upper-cased when it is ASCII.
std::string Initial(const std::string& text) {
    if (text.empty()) return "?";
    const auto first = static_cast<unsigned char>(text[0]);
    // The lead byte tells how many bytes the character has: 0xC3 starts a two-byte one, so an
    // accented letter is taken whole. substr stops at the end of a cut-off text.
    size_t length = 1;
    if (first >= 0xF0)
        length = 4;
    else if (first >= 0xE0)
        length = 3;
    else if (first >= 0xC0)
        length = 2;
    std::string out = text.substr(0, length);
    if (length == 1 && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace

ItemGlyph ItemGlyph::ForItem(uint64_t itemID) {
    ItemGlyph glyph;
    glyph.itemID = itemID;
    auto* registry = MasterConfig::Current();
    auto* item = registry ? registry->Get<ItemConfig>(itemID) : nullptr;
    if (!item) return glyph;
    glyph.title = item->title;
    glyph.letter = Initial(item->title.empty() ? item->name : item->title);
    // The id picks the tone, so an item keeps its colour on each call: id 23 gives 23 % 10 = 3,
    // the fourth entry. Currencies replace it below.
    glyph.color = kPalette[itemID % kPalette.size()];
    // The four currencies keep the colours players know them by.
    if (auto* icons = registry->Get<ItemIconsConfig>()) {
        // The first entry that lists the item wins; without one the sprite stays -1.
        for (const auto& entry : icons->itemIconIndexes)
            if (entry.config.id == itemID) {
                glyph.sprite = entry.spriteIndex;
                break;
            }
        if (itemID == icons->SoftCurrency.id) {
            glyph.color = 0xF2C230FFu;
            glyph.letterColor = 0x5A3D00FFu;
        } else if (itemID == icons->HardCurrency.id) {
            glyph.color = 0xE0559EFFu;
        } else if (itemID == icons->ExpCurrency.id) {
            glyph.color = 0x52B83EFFu;
        } else if (itemID == icons->ResearchCurrency.id) {
            glyph.color = 0x3C7FE0FFu;
        }
    }
    return glyph;
}

ItemGlyph ItemGlyph::ForIcon(const std::string& icon) {
    auto* registry = MasterConfig::Current();
    if (!registry || icon.empty()) return {};
    for (auto* item : registry->GetAll<ItemConfig>())
        if (item->icon == icon) return ForItem(item->id);
    return {};
}

ItemGlyph ItemGlyph::ForSprite(int32_t spriteIndex) {
    auto* registry = MasterConfig::Current();
    auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    if (!icons) return {};
    // Entries with id 0 are passed over. ForItem then sets the sprite from the item's first entry,
    // which can differ from spriteIndex when an item is listed twice.
    for (const auto& entry : icons->itemIconIndexes)
        if (entry.spriteIndex == spriteIndex && entry.config.id != 0) return ForItem(entry.config.id);
    return {};
}

}  // namespace archipel::frontend
