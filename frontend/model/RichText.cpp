/*
 * Turns text with angle-bracket tags into runs that each carry one look. ParseRichText scans for
 * tags and ReadTag classifies each; open colours and sizes sit on two separate stacks, whose tops
 * form the look of whatever comes next. Text is handed to Builder before a tag changes the stacks,
 * so it keeps the look it was written under. What ReadTag does not recognise stays in the text,
 * brackets included, while recognised tags vanish even when their value is unreadable.
 */
#include "frontend/model/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace archipel::frontend {

namespace {

struct Look {
    std::optional<uint32_t> color;
    float scale = 1.f;
    std::optional<float> pixelSize;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Quotes are stripped without being matched, so a value in double quotes, in apostrophes or with
// one side missing reads the same.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '"' || text.front() == '\''))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '"' || text.back() == '\''))
        text.remove_suffix(1);
    return text;
}

// The whole text must be the number: "12abc" is refused. from_chars also reads "inf" and "nan",
// which the finite check turns away.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.f;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int32_t> ParseIndex(std::string_view text) {
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// Tags that change only weight, slant, lines or layout: accepted and dropped.
bool IsDroppedStyleTag(const std::string& name) {
    static constexpr std::array<std::string_view, 25> kNames{
        "b",      "i",         "u",         "s",         "sup",         "sub",    "mark",
        "nobr",   "noparse",   "align",     "alpha",     "voffset",     "cspace", "mspace",
        "font",   "uppercase", "lowercase", "smallcaps", "line-height", "indent", "pos",
        "margin", "rotate",    "width",     "link"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// What one tag between angle brackets asks for.
struct Tag {
    enum class Kind { Text, Sprite, ColorOpen, ColorClose, SizeOpen, SizeClose, LineBreak, Dropped };
    Kind kind = Kind::Text;
    int32_t sprite = 0;
    // Nothing: the colour level keeps the colour around it.
    std::optional<uint32_t> color;
    float scale = 1.f;
    std::optional<float> pixelSize;
    // A size level that keeps the size around it (its value could not be read).
    bool keep = false;
};

// Starts as Text and returns early, so a tag that matches no rule is shown as written. The value
// keeps its separator: "size=120%" splits into "size" and "=120%", "sprite index=3" into "sprite"
// and " index=3", and the checks below rely on that first character.
Tag ReadTag(std::string_view inside) {
    Tag tag;
    const bool closing = !inside.empty() && inside.front() == '/';
    if (closing) inside.remove_prefix(1);
    const size_t split = inside.find_first_of("= ");
    const std::string name = Lower(inside.substr(0, split));
    std::string_view value = split == std::string_view::npos ? std::string_view() : inside.substr(split);
    if (closing) {
        if (!value.empty()) return tag;
        if (name == "color")
            tag.kind = Tag::Kind::ColorClose;
        else if (name == "size")
            tag.kind = Tag::Kind::SizeClose;
        else if (IsDroppedStyleTag(name))
            tag.kind = Tag::Kind::Dropped;
        return tag;
    }
    if (name == "br" && value.empty()) {
        tag.kind = Tag::Kind::LineBreak;
        return tag;
    }
    if (name == "sprite") {
        // "=N", " index=N" or " name=..." (a named sprite has no item glyph: drop it). A sprite
        // tag that names nothing is dropped too: a game tag is never shown as text.
        tag.kind = Tag::Kind::Dropped;
        // Quotes come off in two steps: for ="5" this call takes the last one, and the call after
        // the equals sign takes the first.
        value = Trim(value);
        if (value.starts_with("=")) {
            if (auto index = ParseIndex(Trim(value.substr(1)))) {
                tag.kind = Tag::Kind::Sprite;
                tag.sprite = *index;
            }
            return tag;
        }
        const std::string lowered = Lower(value);
        if (lowered.starts_with("index=")) {
            // Six is the length of "index=". Lower keeps the length, so the offset found in the
            // lowered copy holds for value too.
            if (auto index = ParseIndex(Trim(value.substr(6)))) {
                tag.kind = Tag::Kind::Sprite;
                tag.sprite = *index;
            }
        } else if (lowered.starts_with("name=")) {
            tag.kind = Tag::Kind::Dropped;
        }
        return tag;
    }
    if (!value.starts_with("=")) {
        // A bare "b" is dropped, but a bare "color" or "size" has no value to open a level with
        // and stays text, and so does "color = red", whose value starts with a space.
        if (value.empty() && IsDroppedStyleTag(name)) tag.kind = Tag::Kind::Dropped;
        return tag;
    }
    value = Trim(value.substr(1));
    if (name == "color") {
        // An unreadable colour still opens a level, so that its closing tag closes it.
        tag.kind = Tag::Kind::ColorOpen;
        tag.color = ParseTagColor(value);
        return tag;
    }
    if (name == "size") {
        tag.kind = Tag::Kind::SizeOpen;
        // Cleared only by a positive number. "150%" and "1.5em" both give scale 1.5, while "24"
        // and "24px" set pixelSize 24 and leave scale at 1. Zero, "+2" and "big" keep the outer
        // size but still open a level for the closing tag.
        tag.keep = true;
        if (value.ends_with("%")) {
            if (auto percent = ParseFloat(value.substr(0, value.size() - 1)); percent && *percent > 0.f) {
                tag.keep = false;
                tag.scale = *percent / 100.f;
            }
        } else if (value.ends_with("em")) {
            if (auto em = ParseFloat(value.substr(0, value.size() - 2)); em && *em > 0.f) {
                tag.keep = false;
                tag.scale = *em;
            }
        } else {
            if (value.ends_with("px")) value.remove_suffix(2);
            if (auto pixels = ParseFloat(value); pixels && *pixels > 0.f) {
                tag.keep = false;
                tag.pixelSize = *pixels;
            }
        }
        return tag;
    }
    if (IsDroppedStyleTag(name)) tag.kind = Tag::Kind::Dropped;
    return tag;
}

class Builder {
public:
    void AddText(std::string_view text, const Look& look) {
        if (text.empty()) return;
        // Text joins the last run when the look is the same, so a dropped tag causes no split:
        // "a", a bold tag and "b" become one run "ab". A sprite run is never extended.
        if (!runs_.empty()) {
            RichTextRun& last = runs_.back();
            if (!last.sprite && last.color == look.color && last.scale == look.scale &&
                last.pixelSize == look.pixelSize) {
                last.text.append(text);
                return;
            }
        }
        runs_.push_back(RichTextRun{std::string(text), std::nullopt, look.color, look.scale, look.pixelSize});
    }
    void AddSprite(int32_t index, const Look& look) {
        runs_.push_back(RichTextRun{std::string(), index, look.color, look.scale, look.pixelSize});
    }
    std::vector<RichTextRun> Take() { return std::move(runs_); }

private:
    std::vector<RichTextRun> runs_;
};

}  // namespace

std::optional<uint32_t> ParseTagColor(std::string_view value) {
    if (value.starts_with("#")) {
        std::string_view hex = value.substr(1);
        if (hex.empty() || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
            return std::nullopt;
        uint32_t n = 0;
        // The digits were checked above, but more than eight can overflow and leave n at 0; the
        // switch refuses those lengths.
        std::from_chars(hex.data(), hex.data() + hex.size(), n, 16);
        switch (hex.size()) {
            case 3: {  // #RGB: each digit doubled
                // "#F80" gives r 15, g 8, b 0; times 17 that is 255, 136, 0, so the result is
                // 0xFF8800FF.
                const uint32_t r = (n >> 8) & 0xF, g = (n >> 4) & 0xF, b = n & 0xF;
                return (r * 17) << 24 | (g * 17) << 16 | (b * 17) << 8 | 0xFFu;
            }
            case 4: {  // #RGBA
                const uint32_t r = (n >> 12) & 0xF, g = (n >> 8) & 0xF, b = (n >> 4) & 0xF, a = n & 0xF;
                return (r * 17) << 24 | (g * 17) << 16 | (b * 17) << 8 | a * 17;
            }
            case 6:
                return n << 8 | 0xFFu;
            case 8:
                return n;
            default:
                return std::nullopt;
        }
    }
    struct Named {
        std::string_view name;
        uint32_t color;
    };
    static constexpr std::array<Named, 11> kNamed{{{"black", 0x000000FFu},
                                                   {"blue", 0x0000FFFFu},
                                                   {"green", 0x00FF00FFu},
                                                   {"orange", 0xFF8000FFu},
                                                   {"purple", 0xA020F0FFu},
                                                   {"red", 0xFF0000FFu},
                                                   {"white", 0xFFFFFFFFu},
                                                   {"yellow", 0xFFFF00FFu},
                                                   {"grey", 0x808080FFu},
                                                   {"gray", 0x808080FFu},
                                                   {"cyan", 0x00FFFFFFu}}};
    const std::string lowered = Lower(value);
    for (const auto& named : kNamed)
        if (named.name == lowered) return named.color;
    return std::nullopt;
}

std::vector<RichTextRun> ParseRichText(std::string_view text) {
    Builder builder;
    // An entry may be empty: an unreadable colour with no other around it sets none, yet its
    // closing tag must still find a level to pop.
    std::vector<std::optional<uint32_t>> colors;
    // Scale and pixel size travel as a pair, since a new level replaces both: 50% inside 200%
    // gives 0.5, not 1.
    std::vector<std::pair<float, std::optional<float>>> sizes;
    auto look = [&] {
        Look current;
        if (!colors.empty()) current.color = colors.back();
        if (!sizes.empty()) {
            current.scale = sizes.back().first;
            current.pixelSize = sizes.back().second;
        }
        return current;
    };

    size_t i = 0;
    // Start of the text not yet handed over. Only an accepted tag moves it, so skipped brackets
    // stay inside the next piece.
    size_t plainStart = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        // A '<' that opens no tag (none closes it, or another '<' comes first) is text.
        const size_t nextOpen = text.find('<', i + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;
            continue;
        }
        const Tag tag = ReadTag(text.substr(i + 1, close - i - 1));
        if (tag.kind == Tag::Kind::Text) {
            i = close + 1;
            continue;
        }
        builder.AddText(text.substr(plainStart, i - plainStart), look());
        switch (tag.kind) {
            case Tag::Kind::Sprite:
                builder.AddSprite(tag.sprite, look());
                break;
            case Tag::Kind::ColorOpen:
                // With red open, an unreadable colour pushes red again; its closing tag removes
                // that copy, and red goes on until its own.
                colors.push_back(tag.color ? tag.color : (colors.empty() ? std::nullopt : colors.back()));
                break;
            case Tag::Kind::ColorClose:
                if (!colors.empty()) colors.pop_back();
                break;
            case Tag::Kind::SizeOpen:
                if (tag.keep)
                    sizes.push_back(sizes.empty() ? std::make_pair(1.f, std::optional<float>())
                                                  : sizes.back());
                else
                    sizes.emplace_back(tag.scale, tag.pixelSize);
                break;
            case Tag::Kind::SizeClose:
                if (!sizes.empty()) sizes.pop_back();
                break;
            case Tag::Kind::LineBreak:
                // The break is ordinary text, so it can join the run before it.
                builder.AddText("\n", look());
                break;
            case Tag::Kind::Dropped:
            case Tag::Kind::Text:
                break;
        }
        i = close + 1;
        plainStart = i;
    }
    // The rest after the last accepted tag, in the look of the levels still open; a missing
    // closing tag is no error.
    builder.AddText(text.substr(plainStart), look());
    return builder.Take();
}

// Sprite runs have empty text and leave no trace; line-break tags come out as newlines, and
// unknown tags stay.
std::string PlainText(std::string_view text) {
    std::string out;
    for (const auto& run : ParseRichText(text)) out += run.text;
    return out;
}

}  // namespace archipel::frontend
