/*
 * Converts canvas render modes to names and reads them from content. The names are spelled in both
 * functions, so a new mode must be added to each.
 */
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

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, CanvasRenderMode& out) {
    // Listed in the enumerators' numeric order, 0 to 2.
    static constexpr std::string_view kNames[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
    reader.ReadNamed(value, out, kNames, "a render mode");
}

}  // namespace archipel
