#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Object.h"

namespace archipel::engine {

// What an object looks like from above: a plain shape of a colour, with an optional label and
// sprite name. The front-end draws the active ones in `order`; the game only sets them.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    enum class Shape { Rect, Circle };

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

    void Load(const nlohmann::json& fields) override;
};

}  // namespace archipel::engine
