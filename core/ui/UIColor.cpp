/*
 * Converts colours between text, number arrays and float channels. ReadJson and Read accept the
 * same two forms through Parse and FromArray and differ in how they report failure: one through
 * the field reader, the other by throwing.
 */
#include "core/ui/UIColor.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"

namespace archipel {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamps before scaling, so out-of-range channels still give two hex digits; 0.5 becomes 127.5 and
// rounds to 128, written 80.
int Byte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

// With three numbers alpha stays 1. Values are taken as they are, without clamping to 0..1.
std::optional<UIColor> FromArray(const nlohmann::json& j) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return std::nullopt;
    float c[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return std::nullopt;
        c[i] = j[i].get<float>();
    }
    return UIColor{c[0], c[1], c[2], c[3]};
}

}  // namespace

// Each digit pair becomes one channel: in "#FF3737" FF is 15 * 16 + 15 = 255, giving 1, and 37 is
// 3 * 16 + 7 = 55, giving about 0.216. Six digits leave alpha at 1.
std::optional<UIColor> UIColor::Parse(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return UIColor{channels[0], channels[1], channels[2], channels[3]};
}

std::string UIColor::ToHex() const {
    // Opacity is judged after rounding, so an alpha of 0.999 also gives the short form.
    if (Byte(a) == 255) return fmt::format("#{:02X}{:02X}{:02X}", Byte(r), Byte(g), Byte(b));
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", Byte(r), Byte(g), Byte(b), Byte(a));
}

// `t` is not clamped; values outside 0..1 extrapolate beyond the two colours.
UIColor UIColor::Lerp(const UIColor& from, const UIColor& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

void UIColor::ReadJson(FieldReader& reader, const nlohmann::json& j) {
    if (j.is_string()) {
        if (auto parsed = Parse(j.get<std::string>())) {
            *this = *parsed;
            return;
        }
    } else if (auto parsed = FromArray(j)) {
        *this = *parsed;
        return;
    }
    // Reached with the colour unchanged, since it is assigned only after a successful parse.
    reader.Fail("expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
}

UIColor UIColor::Read(const nlohmann::json& j) {
    if (j.is_string())
        if (auto parsed = Parse(j.get<std::string>())) return *parsed;
    if (auto parsed = FromArray(j)) return *parsed;
    throw engine::ContentError("expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
}

}  // namespace archipel
