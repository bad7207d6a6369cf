#pragma once

#include <optional>

namespace archipel::frontend {

// Frames the island in the part of the screen the menus leave free: when it does not fit there
// at the current zoom, the camera backs off (within its farthest zoom) until it does, and the
// island is centred in that part. An island that fits keeps the player's zoom.
class IslandFit {
public:
    struct Rect {
        float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
        float Width() const { return right - left; }
        float Height() const { return bottom - top; }
    };
    struct Move {
        float zoom = 0.f;  // the zoom to set (the view's half height in world units)
        float panX = 0.f;  // world units to move the pivot by
        float panZ = 0.f;
    };

    // Pixels kept free around the island, on each side.
    static constexpr float kMargin = 12.f;

    // `island` and `free` in screen pixels at the current zoom; `viewCentre` is where the camera's
    // look point is drawn.
    static Move Fit(const Rect& island, const Rect& free, float viewCentreX, float viewCentreY, float zoom,
                    float maxZoom, float screenHeight);
};

}  // namespace archipel::frontend
