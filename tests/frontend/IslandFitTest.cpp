#include <gtest/gtest.h>

#include "frontend/model/IslandFit.h"

namespace archipel::frontend {
namespace island_fit_test {

TEST(IslandFit, BacksOffUntilTheIslandFitsBetweenTheMenusAndCentresIt) {
    // 720 pixels high at zoom 60: 6 pixels a unit. The island is 120 x 60 units (720 x 360 px).
    const IslandFit::Rect island{100.f, 200.f, 820.f, 560.f};
    struct Case {
        IslandFit::Rect free;
        float expectedZoom;
    } cases[] = {
        {{0.f, 0.f, 1280.f, 720.f}, 60.f},    // fits: the player's zoom stays
        {{180.f, 64.f, 780.f, 644.f}, 75.f},  // 576 px inside the margins for 120 units: 4.8 px a unit
    };
    for (const auto& c : cases) {
        const float cx = (c.free.left + c.free.right) * 0.5f, cy = (c.free.top + c.free.bottom) * 0.5f;
        const auto move = IslandFit::Fit(island, c.free, cx, cy, 60.f, 100.f, 720.f);
        EXPECT_NEAR(move.zoom, c.expectedZoom, 0.01f);
        // The island's middle (460, 380) goes to the middle of the free part.
        EXPECT_NEAR(move.panX, (460.f - cx) / 6.f, 1e-3f);
        EXPECT_NEAR(move.panZ, -(380.f - cy) / 6.f, 1e-3f);
    }
}

TEST(IslandFit, NeverBacksOffPastTheFarthestZoomNorZoomsIn) {
    const IslandFit::Rect huge{-2000.f, -2000.f, 3000.f, 3000.f};
    EXPECT_FLOAT_EQ(IslandFit::Fit(huge, {0, 0, 1280, 720}, 640, 360, 60.f, 100.f, 720.f).zoom, 100.f);
    // Already farther out than the limit (an intro): nothing closer is asked.
    EXPECT_FLOAT_EQ(IslandFit::Fit(huge, {0, 0, 1280, 720}, 640, 360, 120.f, 100.f, 720.f).zoom, 120.f);
    const IslandFit::Rect tiny{600.f, 350.f, 620.f, 360.f};
    EXPECT_FLOAT_EQ(IslandFit::Fit(tiny, {0, 0, 1280, 720}, 640, 360, 60.f, 100.f, 720.f).zoom, 60.f);
    // Nothing to frame: nothing moves.
    const auto none = IslandFit::Fit({}, {0, 0, 1280, 720}, 640, 360, 60.f, 100.f, 720.f);
    EXPECT_FLOAT_EQ(none.zoom, 60.f);
    EXPECT_FLOAT_EQ(none.panX, 0.f);
}

}  // namespace
}  // namespace archipel::frontend
