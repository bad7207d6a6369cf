/*
 * Works in world units, so that the island's size does not depend on the zoom it was measured at:
 * pixels are divided by the pixels per unit, and the result tells how far to zoom and pan.
 */
#include "frontend/model/IslandFit.h"

#include <algorithm>

namespace archipel::frontend {

IslandFit::Move IslandFit::Fit(const Rect& island, const Rect& free, float viewCentreX, float viewCentreY,
                               float zoom, float maxZoom, float screenHeight) {
    Move move;
    move.zoom = zoom;
    if (!(screenHeight > 0.f) || !(zoom > 0.f) || island.Width() <= 0.f || island.Height() <= 0.f)
        return move;
    const float ppu = screenHeight / (2.f * zoom);
    // The island's size and middle in world units.
    const float width = island.Width() / ppu;
    const float height = island.Height() / ppu;
    const float roomX = std::max(1.f, free.Width() - 2.f * kMargin);
    const float roomY = std::max(1.f, free.Height() - 2.f * kMargin);
    const float needed = std::min(roomX / width, roomY / height);
    // With a screen 1000 pixels high at zoom 10, a unit is 50 pixels; if only 40 would fit, the
    // zoom becomes 1000 / 80 = 12.5.
    if (needed < ppu) move.zoom = std::min(std::max(zoom, maxZoom), screenHeight / (2.f * needed));
    move.zoom = std::max(move.zoom, zoom);
    move.panX = ((island.left + island.right) * 0.5f - viewCentreX) / ppu;
    move.panZ = -((island.top + island.bottom) * 0.5f - viewCentreY) / ppu;
    return move;
}

}  // namespace archipel::frontend
