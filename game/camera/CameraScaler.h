#pragma once

#include <cstdint>
#include <optional>

#include "core/app/MonoBase.h"
#include "game/camera/CameraView.h"

namespace archipel {

// How a reduced image is stretched back onto the screen.
enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };

// Renders its camera at a reduced resolution: the front-end calls BeginRender before drawing the
// camera and EndRender once the image is drawn, then copies the image to the screen.
class CameraScaler : public engine::ComponentOf<CameraScaler, MonoBase> {
public:
    float renderScale = 1.f;
    FilterMode filterMode = FilterMode::Bilinear;

    // Remembers the camera's viewport and shrinks its width and height by renderScale.
    void BeginRender();
    // Restores the viewport; returns the filter mode for the source image.
    FilterMode EndRender();

    template <class V>
    void Fields(V& v) {
        v("renderScale", renderScale);
        v("filterMode", filterMode);
    }
    void Load(const nlohmann::json& fields) override;

protected:
    void OnDestroy() override;

private:
    void Restore();

    std::optional<ViewportRect> saved_;
};

}  // namespace archipel
