#include "engine/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel::engine {

uint32_t SpriteRenderer::ParseColor(const std::string& text) {
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) throw ContentError("'color': expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    uint32_t value = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    if (text.size() == 7) value = (value << 8) | 0xFFu;
    return value;
}

void SpriteRenderer::Load(const nlohmann::json& fields) {
    const std::string kind = fields.value("shape", std::string("rect"));
    if (kind == "rect")
        shape = Shape::Rect;
    else if (kind == "circle")
        shape = Shape::Circle;
    else
        throw ContentError("'shape': expected \"rect\" or \"circle\"");
    if (auto it = fields.find("size"); it != fields.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            throw ContentError("'size': expected [width, depth]");
        width = (*it)[0].get<float>();
        depth = (*it)[1].get<float>();
    }
    if (auto it = fields.find("color"); it != fields.end()) {
        if (!it->is_string()) throw ContentError("'color': expected a text");
        color = ParseColor(it->get<std::string>());
    }
    order = fields.value("order", order);
    label = fields.value("label", label);
    sprite = fields.value("sprite", sprite);
}

}  // namespace archipel::engine
