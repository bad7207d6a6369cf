#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/camera/CameraView.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace camera_viewport_test {

TEST(CameraViewport, TheViewIsCentredInTheFreePartOfTheScreenAtTheSameScale) {
    testing::TestGame game;
    game.Engine().SetScreenSize(1280, 720);
    auto* camera = CameraView::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 look = camera->LookPoint();
    const float ppu = camera->PixelsPerUnit();
    EXPECT_NEAR(camera->WorldToScreen(look).x, 640.f, 0.01f);

    // Menus take 200 pixels on the left and 300 on the right, a strip of 64 on top.
    camera->viewport = {200.f / 1280.f, 64.f / 720.f, 780.f / 1280.f, 656.f / 720.f};
    const engine::Vec3 centre = camera->WorldToScreen(look);
    EXPECT_NEAR(centre.x, 200.f + 390.f, 0.01f);
    EXPECT_NEAR(centre.y, 64.f + 328.f, 0.01f);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), ppu) << "the zoom keeps its meaning";

    // Taps find the ground where it is drawn.
    for (const engine::Vec3 world : {look, look + engine::Vec3{10.f, 0.f, -7.f}}) {
        const engine::Vec3 back = camera->ScreenToWorld(camera->WorldToScreen(world));
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
    }
}

}  // namespace
}  // namespace archipel
