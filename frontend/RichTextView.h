#pragma once

#include <cstdint>
#include <string_view>

#include <imgui.h>

namespace archipel::frontend {

// Paints game texts with their inline tags: colours and sizes as they ask, "<sprite=N>" as the
// item's glyph, never a tag as text. Lines wrap at word boundaries when a width is given.
class RichTextView {
public:
    struct Style {
        float size = 17.f;
        uint32_t color = 0xF4F1E8FFu;  // 0xRRGGBBAA, for text without a colour tag
        float wrapWidth = 0.f;         // 0: no wrapping
        bool bold = false;
        float alpha = 1.f;
        // Off for a shadow pass, which paints only the letters.
        bool drawGlyphs = true;
    };

    static ImVec2 Measure(std::string_view text, const Style& style);
    // Paints with the top-left corner at `topLeft`; returns the size painted.
    static ImVec2 Draw(ImDrawList& list, ImVec2 topLeft, std::string_view text, const Style& style);
    // Paints centred on `centre`, each line centred.
    static ImVec2 DrawCentred(ImDrawList& list, ImVec2 centre, std::string_view text, const Style& style);
    // As an ImGui item at the cursor, wrapping at the end of the content region.
    // A `wrapWidth` of 0 wraps at the end of the content region.
    static void Text(std::string_view text, uint32_t color = 0, float size = 0.f, bool bold = false,
                     float wrapWidth = 0.f);

    // A button whose caption is a game text (a price with its coin, a coloured count). A width or
    // height of 0 fits the caption. True when clicked.
    static bool Button(const char* id, std::string_view caption, ImVec2 size = ImVec2(0.f, 0.f));

    // An item glyph: a disc with the item's initial, of `size` pixels.
    static void DrawGlyph(ImDrawList& list, ImVec2 centre, float size, int32_t spriteIndex,
                          float alpha = 1.f);
    static void DrawItemGlyph(ImDrawList& list, ImVec2 centre, float size, uint64_t itemID,
                              float alpha = 1.f);
};

}  // namespace archipel::frontend
