#include "game/camera/CameraView.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/camera/CameraMath.h"

namespace archipel {

CameraView* CameraView::Main() {
    auto* running = engine::Engine::CurrentOrNull();
    if (!running) return nullptr;
    for (auto* view : running->FindObjectsOfType<CameraView>())
        if (view->isMain && view->enabled()) return view;
    return nullptr;
}

void CameraView::Load(const nlohmann::json& fields) {
    orthographicSize = fields.value("orthographicSize", orthographicSize);
    cullingMask = fields.value("cullingMask", cullingMask);
    lookDirection = camera::Normalized(camera::ReadVec3(fields, "lookDirection", lookDirection));
    isMain = fields.value("isMain", isMain);
    if (auto it = fields.find("viewport"); it != fields.end()) {
        viewport.x = it->value("x", viewport.x);
        viewport.y = it->value("y", viewport.y);
        viewport.width = it->value("width", viewport.width);
        viewport.height = it->value("height", viewport.height);
    }
}

}  // namespace archipel
