/*
 * Turns tagged text into a laid-out block and paints it on an ImGui draw list. Build does the
 * shared work: it cuts the parsed runs into pieces, measures them, then assigns each piece a line
 * and an x position. Measure returns the size of that layout, and the drawing methods hand it to
 * Paint, so measured and painted sizes agree as long as the same style is passed. Theme::Apply
 * must have run first, because the fonts are used without a null check. No layout is kept between
 * calls, so text is parsed and measured again at each one.
 */
#include "frontend/RichTextView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/Theme.h"
#include "frontend/model/ItemGlyph.h"
#include "frontend/model/RichText.h"

namespace archipel::frontend {

namespace {

// One word, space, glyph or line break placed on a line.
struct Piece {
    // Stays empty for glyphs and line breaks; a run of blanks is stored as that many spaces.
    std::string text;
    // Negative means that the piece is not a glyph.
    int32_t sprite = -1;
    bool lineBreak = false;
    bool space = false;
    float size = 17.f;
    uint32_t color = 0;
    float width = 0.f;
    // Relative to the left edge of its own line, before any centring.
    float x = 0.f;
    int line = 0;
};

// The two line vectors run in parallel and are indexed by Piece::line.
struct Layout {
    std::vector<Piece> pieces;
    std::vector<float> lineHeights;
    std::vector<float> lineWidths;
    ImVec2 size;
};

// Slightly wider than the disc that is painted: at size 20 the glyph takes 22 pixels while its
// disc is 18.4 across, which leaves 1.8 pixels of air on either side.
float GlyphWidth(float size) {
    return size * 1.1f;
}

// Works in two passes: the first cuts and measures pieces without regard to lines, the second
// places them. A piece is never split, so a word wider than the wrap width stands on its own line
// and sticks out.
Layout Build(std::string_view text, const RichTextView::Style& style) {
    Layout layout;
    for (const auto& run : ParseRichText(text)) {
        // A pixel size in the text replaces the style's size; otherwise the run's scale multiplies
        // it, so 17 at scale 1.5 gives 25.5.
        const float size = run.pixelSize ? *run.pixelSize : style.size * run.scale;
        const uint32_t color = run.color ? *run.color : style.color;
        if (run.sprite) {
            Piece piece;
            // Colour stays 0 here because the glyph brings its own colours.
            piece.sprite = *run.sprite;
            piece.size = size;
            piece.width = GlyphWidth(size);
            layout.pieces.push_back(piece);
            continue;
        }
        // Words, the spaces between them and line breaks, so lines can wrap between words.
        const std::string& s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            Piece piece;
            piece.size = size;
            piece.color = color;
            if (s[i] == '\n') {
                piece.lineBreak = true;
                ++i;
            } else if (s[i] == ' ' || s[i] == '\t') {
                size_t j = i;
                while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
                // A tab counts as one space, and a series of blanks becomes a single piece, so it
                // is kept or dropped as a whole.
                piece.text = std::string(j - i, ' ');
                piece.space = true;
                i = j;
            } else {
                size_t j = i;
                while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n') ++j;
                piece.text = s.substr(i, j - i);
                i = j;
            }
            if (!piece.lineBreak) {
                // Paint has to choose the font with the same size and boldness, or the widths
                // stored here would not match the letters.
                ImFont* font = Theme::FontFor(size, style.bold);
                piece.width = font->CalcTextSizeA(size, FLT_MAX, 0.f, piece.text.c_str()).x;
            }
            layout.pieces.push_back(std::move(piece));
        }
    }

    int line = 0;
    float x = 0.f;
    float height = 0.f;
    // Closes the current line. A line without words or glyphs has height 0 and takes the style's
    // size instead, so blank lines keep their space.
    auto endLine = [&] {
        layout.lineHeights.push_back(height > 0.f ? height : style.size);
        layout.lineWidths.push_back(x);
        ++line;
        x = 0.f;
        height = 0.f;
    };
    for (auto& piece : layout.pieces) {
        if (piece.lineBreak) {
            piece.line = line;
            endLine();
            continue;
        }
        // The test on x lets the first piece of a line through whatever its width; without it an
        // oversized word would be preceded by an empty line.
        if (style.wrapWidth > 0.f && x > 0.f && x + piece.width > style.wrapWidth) {
            if (piece.space) {
                // A space that would start the next line is dropped.
                piece.width = 0.f;
                piece.line = line;
                piece.x = x;
                continue;
            }
            endLine();
        }
        piece.line = line;
        piece.x = x;
        x += piece.width;
        height = std::max(height, piece.size);
    }
    // The last line has no break of its own, so it is closed here. Text without pieces therefore
    // still measures one line high.
    endLine();
    for (size_t l = 0; l < layout.lineHeights.size(); ++l) {
        layout.size.x = std::max(layout.size.x, layout.lineWidths[l]);
        // Line spacing is added between lines but not below the last: two lines of 17 give 17 *
        // 1.15 + 17 = 36.55.
        layout.size.y += layout.lineHeights[l] * (l + 1 < layout.lineHeights.size() ? 1.15f : 1.f);
    }
    return layout;
}

// Expects the layout built with this same style. With centring, each line is shifted by half of
// what it lacks to the widest line; a 60 pixel line in a 100 pixel block moves 20 to the right.
ImVec2 Paint(ImDrawList& list, ImVec2 topLeft, const Layout& layout, const RichTextView::Style& style,
             bool centred) {
    std::vector<float> lineTops(layout.lineHeights.size(), 0.f);
    float y = 0.f;
    for (size_t l = 0; l < layout.lineHeights.size(); ++l) {
        lineTops[l] = y;
        y += layout.lineHeights[l] * 1.15f;
    }
    for (const auto& piece : layout.pieces) {
        // Blanks have already moved the pieces after them, so there is nothing to paint for them.
        if (piece.lineBreak || piece.space || piece.width <= 0.f) continue;
        const auto line = static_cast<size_t>(piece.line);
        // A smaller piece is lowered by 0.8 of the difference in size: size 17 on a line of 24
        // starts 5.6 pixels below the line's top.
        const float lineHeight = layout.lineHeights[line];
        const float offset = centred ? (layout.size.x - layout.lineWidths[line]) * 0.5f : 0.f;
        const float left = topLeft.x + offset + piece.x;
        // Pieces of one line share their bottom.
        const float top = topLeft.y + lineTops[line] + (lineHeight - piece.size) * 0.8f;
        if (piece.sprite >= 0) {
            if (!style.drawGlyphs) continue;
            RichTextView::DrawGlyph(list, ImVec2(left + piece.width * 0.5f, top + piece.size * 0.5f),
                                    piece.size, piece.sprite, style.alpha);
            continue;
        }
        // Only the low byte, the opacity, is scaled: 0xFF at alpha 0.5 becomes 0x7F. Alpha must
        // stay within 0 and 1, or the result would spill into the blue byte.
        uint32_t color = piece.color;
        color =
            (color & 0xFFFFFF00u) | static_cast<uint32_t>(static_cast<float>(color & 0xFFu) * style.alpha);
        ImFont* font = Theme::FontFor(piece.size, style.bold);
        list.AddText(font, piece.size, ImVec2(left, top), Theme::Color(color), piece.text.c_str());
    }
    return layout.size;
}

}  // namespace

ImVec2 RichTextView::Measure(std::string_view text, const Style& style) {
    return Build(text, style).size;
}

ImVec2 RichTextView::Draw(ImDrawList& list, ImVec2 topLeft, std::string_view text, const Style& style) {
    return Paint(list, topLeft, Build(text, style), style, false);
}

ImVec2 RichTextView::DrawCentred(ImDrawList& list, ImVec2 centre, std::string_view text, const Style& style) {
    const Layout layout = Build(text, style);
    const ImVec2 topLeft(centre.x - layout.size.x * 0.5f, centre.y - layout.size.y * 0.5f);
    return Paint(list, topLeft, layout, style, true);
}

void RichTextView::Text(std::string_view text, uint32_t color, float size, bool bold, float wrapWidth) {
    Style style;
    style.size = size > 0.f ? size : ImGui::GetFontSize();
    // Zero stands for the current ImGui text colour, repacked from floats into 0xRRGGBBAA.
    if (color != 0) {
        style.color = color;
    } else {
        const ImVec4 c = ImGui::GetStyleColorVec4(ImGuiCol_Text);
        style.color = static_cast<uint32_t>(c.x * 255) << 24 | static_cast<uint32_t>(c.y * 255) << 16 |
                      static_cast<uint32_t>(c.z * 255) << 8 | static_cast<uint32_t>(c.w * 255);
    }
    style.bold = bold;
    style.alpha = ImGui::GetStyle().Alpha;
    // The minimum of 40 also keeps wrapping on when the region has no room left, since a width of
    // 0 would turn it off.
    style.wrapWidth = std::max(40.f, wrapWidth > 0.f ? wrapWidth : ImGui::GetContentRegionAvail().x);
    const Layout layout = Build(text, style);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    Paint(*ImGui::GetWindowDrawList(), at, layout, style, false);
    // Painting on the draw list does not move ImGui's cursor, so an empty item of the same size
    // reserves the space.
    ImGui::Dummy(ImVec2(std::max(1.f, layout.size.x), std::max(1.f, layout.size.y)));
}

bool RichTextView::Button(const char* id, std::string_view caption, ImVec2 size) {
    const ImGuiStyle& imStyle = ImGui::GetStyle();
    Style style;
    style.size = ImGui::GetFontSize();
    style.bold = true;
    style.alpha = imStyle.Alpha;
    const ImVec4 text = imStyle.Colors[ImGuiCol_Text];
    style.color = static_cast<uint32_t>(text.x * 255) << 24 | static_cast<uint32_t>(text.y * 255) << 16 |
                  static_cast<uint32_t>(text.z * 255) << 8 | 0xFFu;
    // No wrap width is set, so the caption breaks only where it contains line breaks.
    const Layout layout = Build(caption, style);
    // A caption 60 pixels wide with a frame padding of 12 makes a button of 84.
    if (size.x <= 0.f) size.x = layout.size.x + imStyle.FramePadding.x * 2.f;
    if (size.y <= 0.f) size.y = layout.size.y + imStyle.FramePadding.y * 2.f;
    // Read before the button is submitted, because that moves the cursor on.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton(id, size);
    const bool held = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    const ImGuiCol frame = held ? ImGuiCol_ButtonActive : hovered ? ImGuiCol_ButtonHovered : ImGuiCol_Button;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // GetColorU32 applies the style's alpha itself, while the caption receives it through its own
    // style.
    list.AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), ImGui::GetColorU32(frame),
                       imStyle.FrameRounding);
    const ImVec2 topLeft(at.x + (size.x - layout.size.x) * 0.5f, at.y + (size.y - layout.size.y) * 0.5f);
    Paint(list, topLeft, layout, style, true);
    return clicked;
}

// Everything scales with the size: at 20 the disc has a radius of 9.2, an outline of 1.2 and a
// letter of 12.4.
void RichTextView::DrawItemGlyph(ImDrawList& list, ImVec2 centre, float size, uint64_t itemID, float alpha) {
    const ItemGlyph glyph = ItemGlyph::ForItem(itemID);
    const float radius = size * 0.46f;
    auto fade = [alpha](uint32_t c) {
        return (c & 0xFFFFFF00u) | static_cast<uint32_t>(static_cast<float>(c & 0xFFu) * alpha);
    };
    list.AddCircleFilled(centre, radius, Theme::Color(fade(glyph.color)), 20);
    // The outline never gets thinner than one pixel, so small glyphs keep their edge.
    list.AddCircle(centre, radius, Theme::Color(fade(0x00000060u)), 20, std::max(1.f, size * 0.06f));
    const float letterSize = size * 0.62f;
    ImFont* font = Theme::FontFor(letterSize, true);
    const ImVec2 extent = font->CalcTextSizeA(letterSize, FLT_MAX, 0.f, glyph.letter.c_str());
    list.AddText(font, letterSize, ImVec2(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f),
                 Theme::Color(fade(glyph.letterColor)), glyph.letter.c_str());
}

void RichTextView::DrawGlyph(ImDrawList& list, ImVec2 centre, float size, int32_t spriteIndex, float alpha) {
    // The sprite index serves only to find the item ID; the look then comes from the item.
    DrawItemGlyph(list, centre, size, ItemGlyph::ForSprite(spriteIndex).itemID, alpha);
}

}  // namespace archipel::frontend
