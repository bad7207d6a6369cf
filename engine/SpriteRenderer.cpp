/*
 * Turns the JSON values of a sprite's fields into shape, size and colour. SpriteRenderer::Fields
 * hands Size and ColorField over as short-lived wrappers that hold references, so a successful
 * read lands directly in the component.
 */
#include "engine/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel::engine {

uint32_t SpriteRenderer::ParseColor(const std::string& text) {
    // Checked in full before std::stoul, which alone would accept a sign, leading spaces or
    // trailing junk. At most eight hex digits remain, so the value fits 32 bits.
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) throw ContentError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    uint32_t value = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    // Six digits get an opaque alpha: "#FF8000" parses to 0xFF8000 and becomes 0xFF8000FF.
    if (text.size() == 7) value = (value << 8) | 0xFFu;
    return value;
}

void ReadField(FieldReader& reader, const nlohmann::json& value, SpriteRenderer::Shape& out) {
    static constexpr std::string_view kNames[] = {"rect", "circle"};
    reader.ReadNamed(value, out, kNames, "a sprite shape");
}

void SpriteRenderer::Size::ReadJson(FieldReader& reader, const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 2) reader.Fail("expected [width, depth]");
    reader.Enter("0");
    reader.Read(value[0], width);
    reader.Leave();
    reader.Enter("1");
    reader.Read(value[1], depth);
    reader.Leave();
}

void ColorField::ReadJson(FieldReader& reader, const nlohmann::json& value) {
    if (!value.is_string()) reader.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    try {
        value_ = SpriteRenderer::ParseColor(value.get<std::string>());
    } catch (const ContentError& e) {
        reader.Fail(e.what());
    }
}

}  // namespace archipel::engine
