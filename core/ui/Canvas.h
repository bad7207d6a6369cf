#pragma once

#include <cstdint>
#include <string_view>

#include "core/app/MonoBase.h"

namespace archipel {

// How the front-end places a canvas: over the screen, in front of the camera, or in the world.
enum class CanvasRenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

std::string_view CanvasRenderModeName(CanvasRenderMode mode);
// Read by number or by name (engine/Fields.h).
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, CanvasRenderMode& out);

// The root of an interface: while the component is disabled nothing below it is drawn.
class Canvas : public engine::ComponentOf<Canvas, MonoBase> {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;

    template <class V>
    void Fields(V& v) {
        v("renderMode", renderMode);
    }
};

}  // namespace archipel
