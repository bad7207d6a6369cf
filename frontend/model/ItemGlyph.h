#pragma once

#include <cstdint>
#include <string>

namespace archipel::frontend {

// The small coloured token that stands for an item inside texts ("<sprite=N>") and on the HUD:
// a disc of the item's colour with its initial.
struct ItemGlyph {
    uint64_t itemID = 0;
    // The item's initial (UTF-8), or "?" when the sprite names no item.
    std::string letter = "?";
    std::string title;
    // 0xRRGGBBAA.
    uint32_t color = 0x8A8F98FFu;
    uint32_t letterColor = 0xFFFFFFFFu;
    // The item's index in the text sprite set ("<sprite=N>"); -1 when it has none.
    int32_t sprite = -1;

    // The glyph of a sprite index of the running game's item icons; a grey "?" when no item has it.
    static ItemGlyph ForSprite(int32_t spriteIndex);
    // The glyph of an item of the running game's registry.
    static ItemGlyph ForItem(uint64_t itemID);
    // The glyph of the item whose picture is `icon` ("icon_wood"); an empty glyph when none is.
    static ItemGlyph ForIcon(const std::string& icon);
};

}  // namespace archipel::frontend
