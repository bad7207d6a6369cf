/*
 * Maps between screen pixels and the ground plane for a top-down drawing of the world. Both
 * directions use the same look point, pixel scale and viewport centre, so they undo each other and
 * must be changed together. Screen y grows downwards while world z grows up the screen, hence the
 * minus on that axis.
 */
#include "game/camera/CameraView.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "game/camera/CameraMath.h"

namespace archipel {

CameraView* CameraView::Main() {
    auto* running = engine::Engine::CurrentOrNull();
    if (!running) return nullptr;
    for (auto* view : running->FindObjectsOfType<CameraView>())
        if (view->isMain && view->enabled()) return view;
    return nullptr;
}

float CameraView::PixelsPerUnit() const {
    // The floor keeps the division finite for a zero or negative size. At size 60, a screen 1200
    // pixels high gives 1200 / 120 = 10 pixels per unit.
    const float size = orthographicSize > 0.01f ? orthographicSize : 0.01f;
    return static_cast<float>(engine().ScreenHeight()) / (2.f * size);
}

engine::Vec3 CameraView::LookPoint() const {
    const engine::Vec3 eye = transform().Position();
    // Level looks are kept out because they would divide by zero. An eye at (0, 60, 0) looking
    // along (0, -0.6, 0.8) gives t = 100 and the point z = 80.
    if (lookDirection.y < -1e-4f) {
        const float t = -eye.y / lookDirection.y;
        return {eye.x + lookDirection.x * t, 0.f, eye.z + lookDirection.z * t};
    }
    return {eye.x, 0.f, eye.z};
}

engine::Vec3 CameraView::ScreenCentre() const {
    return {static_cast<float>(engine().ScreenWidth()) * (viewport.x + viewport.width * 0.5f),
            static_cast<float>(engine().ScreenHeight()) * (viewport.y + viewport.height * 0.5f), 0.f};
}

engine::Vec3 CameraView::WorldToScreen(const engine::Vec3& world) const {
    const engine::Vec3 eye = LookPoint();
    const float ppu = PixelsPerUnit();
    const engine::Vec3 centre = ScreenCentre();
    return {centre.x + (world.x - eye.x) * ppu, centre.y - (world.z - eye.z) * ppu, 0.f};
}

engine::Vec3 CameraView::ScreenToWorld(const engine::Vec3& screen) const {
    const engine::Vec3 eye = LookPoint();
    const float ppu = PixelsPerUnit();
    const engine::Vec3 centre = ScreenCentre();
    return {eye.x + (screen.x - centre.x) / ppu, 0.f, eye.z - (screen.y - centre.y) / ppu};
}

engine::Ray CameraView::ScreenPointToRay(const engine::Vec3& screen) const {
    const engine::Vec3 ground = ScreenToWorld(screen);
    return engine::DownwardRay(ground.x, ground.z);
}

void CameraView::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    lookDirection = camera::Normalized(lookDirection);
}

}  // namespace archipel
