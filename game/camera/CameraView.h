#pragma once

#include <cstdint>

#include "core/app/MonoBase.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace archipel {

// A part of the screen, in fractions of its width and height, from its top-left corner.
struct ViewportRect {
    float x = 0.f;
    float y = 0.f;
    float width = 1.f;
    float height = 1.f;

    bool operator==(const ViewportRect&) const = default;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
    }
};

// The rendering camera: an orthographic view from its object's position. Plain state the
// front-end reads to draw the world.
class CameraView : public engine::ComponentOf<CameraView, MonoBase> {
public:
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;

    // Half the height of the view, in world units.
    float orthographicSize = 60.f;
    // The render layers drawn (one bit per layer).
    uint32_t cullingMask = kEverything;
    // Where the camera looks, normalised.
    engine::Vec3 lookDirection{0.f, 0.f, 1.f};
    // The part of the screen the view is centred in (the part the interface leaves free); the
    // scale stays that of the whole screen's height.
    ViewportRect viewport;
    // The main camera of the scene.
    bool isMain = true;

    // The first enabled main camera of the loaded scenes.
    static CameraView* Main();

    // The world is drawn top-down around LookPoint (x to the right, z up the screen); screen points are
    // pixels of the engine's screen, origin top-left.
    engine::Vec3 WorldToScreen(const engine::Vec3& world) const;
    // The ground point (y = 0) under a screen point.
    engine::Vec3 ScreenToWorld(const engine::Vec3& screen) const;
    // The ray from the camera through a screen point.
    engine::Ray ScreenPointToRay(const engine::Vec3& screen) const;
    // The ground point the view is centred on: where its look direction meets y = 0 (straight
    // below the camera when it looks level).
    engine::Vec3 LookPoint() const;
    // The screen point the look point is drawn at: the middle of the viewport.
    engine::Vec3 ScreenCentre() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    template <class V>
    void Fields(V& v) {
        v("orthographicSize", orthographicSize);
        v("cullingMask", cullingMask);
        v("lookDirection", lookDirection);
        v("isMain", isMain);
        v("viewport", viewport);
    }
    void Load(const nlohmann::json& fields) override;
};

}  // namespace archipel
