#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace archipel::frontend {

// One stretch of a game text with a single look: either plain text or one inline item glyph.
struct RichTextRun {
    std::string text;
    // The item glyph of "<sprite=N>"; nothing for text.
    std::optional<int32_t> sprite;
    // 0xRRGGBBAA from "<color=...>"; nothing keeps the caller's colour.
    std::optional<uint32_t> color;
    // From "<size=NN%>" or "<size=Nem>": a factor of the base size.
    float scale = 1.f;
    // From "<size=NN>": a size in pixels, which the renderer prefers to `scale`.
    std::optional<float> pixelSize;

    bool operator==(const RichTextRun&) const = default;
};

// Splits a game text into runs by its inline tags: "<sprite=N>" and "<sprite index=N>",
// "<color=#RGB|#RRGGBB|#RRGGBBAA|name>...</color>", "<size=NN%>...</size>" and "<br>". Style tags
// the desktop cannot show ("<b>", "<i>", "<u>", "<s>", ...) are dropped; anything else between
// angle brackets is text. Tags nest; closing an unopened tag does nothing; a tag left open lasts
// to the end. Neighbouring text of the same look is one run.
std::vector<RichTextRun> ParseRichText(std::string_view text);

// The text without its tags, glyphs left out: for widths, logs and the clipboard.
std::string PlainText(std::string_view text);

// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name the game uses ("green", "red", ...), as
// 0xRRGGBBAA.
std::optional<uint32_t> ParseTagColor(std::string_view value);

}  // namespace archipel::frontend
