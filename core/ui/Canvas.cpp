#include "core/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

std::string_view CanvasRenderModeName(CanvasRenderMode mode) {
    switch (mode) {
        case CanvasRenderMode::ScreenSpaceOverlay:
            return "ScreenSpaceOverlay";
        case CanvasRenderMode::ScreenSpaceCamera:
            return "ScreenSpaceCamera";
        case CanvasRenderMode::WorldSpace:
            return "WorldSpace";
    }
    return "";
}

void Canvas::Load(const nlohmann::json& fields) {
    auto it = fields.find("renderMode");
    if (it == fields.end()) return;
    if (it->is_string()) {
        for (auto mode : {CanvasRenderMode::ScreenSpaceOverlay, CanvasRenderMode::ScreenSpaceCamera,
                          CanvasRenderMode::WorldSpace})
            if (CanvasRenderModeName(mode) == it->get<std::string>()) {
                renderMode = mode;
                return;
            }
    } else if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 2) {
        renderMode = static_cast<CanvasRenderMode>(it->get<int64_t>());
        return;
    }
    throw engine::ContentError(
        "renderMode: expected \"ScreenSpaceOverlay\", \"ScreenSpaceCamera\" or \"WorldSpace\"");
}

}  // namespace archipel
