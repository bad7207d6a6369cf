#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/common/Fields.h"

namespace archipel {

// A colour as the front-end draws it: red, green, blue and alpha from 0 to 1. Content writes it as
// "#RRGGBB" or "#RRGGBBAA" (or an array of 3 or 4 numbers from 0 to 1).
struct UIColor {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    static constexpr UIColor White() { return {1.f, 1.f, 1.f, 1.f}; }
    // The label red of shortfalls ("#FF3737").
    static UIColor Red() { return *Parse("#FF3737"); }
    static UIColor Green() { return *Parse("#4CD964"); }

    // "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out); nothing for other text.
    static std::optional<UIColor> Parse(std::string_view hex);
    // "#RRGGBB", or "#RRGGBBAA" when not opaque.
    std::string ToHex() const;
    static UIColor Lerp(const UIColor& from, const UIColor& to, float t);

    bool operator==(const UIColor&) const = default;

    // Content reading (text or array) and writing (text).
    void ReadJson(FieldReader& reader, const nlohmann::json& j);
    OrderedJson WriteJson() const { return ToHex(); }
    // The same for component fields; throws engine::ContentError.
    static UIColor Read(const nlohmann::json& j);
};

}  // namespace archipel
