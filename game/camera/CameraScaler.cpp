/*
 * Shrinks the viewport of the camera on the same object for the length of one draw, then puts it
 * back. The saved rectangle also marks that a draw is open: without it, Restore does nothing.
 */
#include "game/camera/CameraScaler.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

void CameraScaler::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // Written as a negated comparison so that NaN is refused too.
    if (!(renderScale > 0.f) || renderScale > 1.f)
        throw engine::FieldError::AtKey("renderScale", "expected above 0 and at most 1");
    const auto mode = static_cast<int32_t>(filterMode);
    if (mode < 0 || mode > 2) throw engine::FieldError::AtKey("filterMode", "expected 0, 1 or 2");
}

void CameraScaler::BeginRender() {
    auto* view = gameObject().GetComponent<CameraView>();
    if (!view) return;
    // A second begin without an end keeps the first rectangle, so the camera is never shrunk twice.
    if (!saved_) saved_ = view->viewport;
    view->viewport.width = saved_->width * renderScale;
    view->viewport.height = saved_->height * renderScale;
}

FilterMode CameraScaler::EndRender() {
    Restore();
    return filterMode;
}

void CameraScaler::OnDestroy() {
    Restore();
}

void CameraScaler::Restore() {
    if (!saved_) return;
    if (auto* view = gameObject().GetComponent<CameraView>()) view->viewport = *saved_;
    // Dropped even when the view is gone, so the next begin saves afresh.
    saved_.reset();
}

}  // namespace archipel
