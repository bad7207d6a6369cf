#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Object.h"

namespace archipel::engine {

class FieldReader;

// A colour member authored as "#RRGGBB" or "#RRGGBBAA" and held as 0xRRGGBBAA:
//     v("color", ColorField(color));
class ColorField {
public:
    explicit ColorField(uint32_t& value) : value_(value) {}
    void ReadJson(FieldReader& reader, const nlohmann::json& value);

private:
    uint32_t& value_;
};

// What an object looks like from above: a plain shape of a colour, with an optional label and
// sprite name. The front-end draws the active ones in `order`; the game only sets them.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    enum class Shape { Rect, Circle };
    friend void ReadField(FieldReader& reader, const nlohmann::json& value, Shape& out);

    Shape shape = Shape::Rect;
    // Width (x) and depth (z) in world units, before the object's scale.
    float width = 1.f;
    float depth = 1.f;
    // 0xRRGGBBAA.
    uint32_t color = 0xFFFFFFFFu;
    int32_t order = 0;
    std::string label;
    std::string sprite;

    // "#RRGGBB" or "#RRGGBBAA"; throws ContentError otherwise.
    static uint32_t ParseColor(const std::string& text);

    template <class V>
    void Fields(V& v) {
        v("shape", shape);
        v("size", Size{width, depth});
        v("color", ColorField(color));
        v("order", order);
        v("label", label);
        v("sprite", sprite);
    }

private:
    // Authored as [width, depth].
    struct Size {
        float& width;
        float& depth;
        void ReadJson(FieldReader& reader, const nlohmann::json& value);
    };
};

}  // namespace archipel::engine
