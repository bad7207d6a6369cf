#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/app/App.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/SpriteRenderer.h"
#include "frontend/model/ItemGlyph.h"
#include "frontend/model/WorldPicture.h"
#include "game/camera/CameraView.h"
#include "game/camera/TouchCameraMove.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "tests/support/TestHost.h"

namespace archipel::frontend {
namespace {

using testing::TestGame;

constexpr uint64_t kCoins = 100001;
constexpr uint64_t kWood = 110001;

TEST(WorldPicture, ShowsEveryLookOfTheIslandInOrder) {
    TestGame game;
    const WorldPicture picture = WorldPicture::Capture(game.Engine());
    ASSERT_TRUE(picture.WorldVisible());
    EXPECT_GT(picture.PixelsPerUnit(), 0.f);

    size_t looks = 0;
    for (auto* look : game.Engine().FindObjectsOfType<engine::SpriteRenderer>())
        if (look->enabled()) ++looks;
    EXPECT_GT(looks, 0u);
    EXPECT_EQ(picture.OfKind("sprite").size(), looks);
    const auto& marks = picture.Marks();
    EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end(),
                               [](const WorldMark& a, const WorldMark& b) { return a.order < b.order; }));
}

TEST(WorldPicture, StorageGaugeFollowsTheStoredGoods) {
    TestGame game;
    auto gauge = [&game] {
        // The marks point into the picture: keep it while they are read.
        const auto picture = WorldPicture::Capture(game.Engine());
        const auto marks = picture.OfKind("storageFill");
        return marks.empty() ? WorldMark{} : *marks.front();
    };
    const WorldMark empty = gauge();
    ASSERT_EQ(empty.kind, "storageFill") << "the island has a storage";
    EXPECT_FLOAT_EQ(empty.progress, 0.f);
    const double capacity = App::Player->inventory.stackData->capacity;
    ASSERT_GT(capacity, 4.0);

    ASSERT_TRUE(App::Player->inventory.AddItem(kWood, 4));
    const WorldMark some = gauge();
    EXPECT_NEAR(some.progress, 4.0 / capacity, 1e-4);
    EXPECT_EQ(some.label.substr(0, 2), "4/");
}

TEST(WorldPicture, FollowsTheCameraAndHidesBehindPanels) {
    TestGame game;
    auto* camera = CameraView::Main();
    ASSERT_NE(camera, nullptr);
    const WorldPicture before = WorldPicture::Capture(game.Engine());
    ASSERT_FALSE(before.OfKind("sprite").empty());
    const float x = before.Origin().x;

    // Panning the pivot moves the world the other way on screen, by pixels per unit.
    auto* move = game.Engine().FindObjectOfType<TouchCameraMove>();
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(move->Pan(5.f, 0.f));
    game.Frames(180);
    const WorldPicture after = WorldPicture::Capture(game.Engine());
    EXPECT_NEAR(after.Origin().x, x - 5.f * after.PixelsPerUnit(), 1.0f);

    // A full-screen panel covers the world: the camera stops showing it.
    auto* windows = WindowManager::Instance();
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(windows->Open(WindowID::ShopPanel));
    game.Frames(2);
    EXPECT_FALSE(WorldPicture::Capture(game.Engine()).WorldVisible());
    windows->Close(WindowID::ShopPanel, true);
    game.Frames(60);
    EXPECT_TRUE(WorldPicture::Capture(game.Engine()).WorldVisible());
}

TEST(ItemGlyph, StandsForTheItemOfASprite) {
    TestGame game;
    const ItemGlyph coins = ItemGlyph::ForSprite(1);
    EXPECT_EQ(coins.itemID, kCoins);
    EXPECT_EQ(coins.letter, "C");
    EXPECT_EQ(coins.sprite, 1);
    EXPECT_EQ(ItemGlyph::ForItem(kWood).letter, "W");
    EXPECT_EQ(ItemGlyph::ForIcon("icon_wood").itemID, kWood);

    // Sprites and items the content does not know: a neutral glyph, no crash.
    const ItemGlyph unknown = ItemGlyph::ForSprite(9999);
    EXPECT_EQ(unknown.itemID, 0u);
    EXPECT_EQ(unknown.letter, "?");
    EXPECT_EQ(ItemGlyph::ForItem(42).letter, "?");
    EXPECT_EQ(ItemGlyph::ForIcon("").itemID, 0u);
}

TEST(WorldPicture, TheStarterShipWaitsAtThePierSailsOutAndComesBack) {
    TestGame game;
    auto shipMark = [&] {
        const WorldPicture picture = WorldPicture::Capture(game.Engine());
        const auto ships = picture.OfKind("ship");
        EXPECT_EQ(ships.size(), 1u) << "only the owned sloop";
        return ships.empty() ? WorldMark{} : *ships[0];
    };
    const WorldMark atPier = shipMark();
    EXPECT_EQ(atPier.object, "sloop");
    EXPECT_EQ(atPier.label, "Sloop");
    ASSERT_TRUE(App::Player->expeditions.StartExpedition(241001, 240001));  // 60 s
    game.Engine().Advance(30);
    const WorldMark halfway = shipMark();
    const float far = std::hypot(halfway.x - atPier.x, halfway.y - atPier.y);
    EXPECT_GT(far, 0.5f * WorldPicture::kShipRange * WorldPicture().PixelsPerUnit()) << "out at sea";
    game.Engine().Advance(31);
    const WorldMark back = shipMark();
    EXPECT_NEAR(back.x, atPier.x, 1.f) << "back at its berth";
    EXPECT_NEAR(back.y, atPier.y, 1.f);
    EXPECT_FLOAT_EQ(WorldPicture::ShipDistance(0.f), 0.f);
    EXPECT_FLOAT_EQ(WorldPicture::ShipDistance(0.5f), WorldPicture::kShipRange);
}

}  // namespace
}  // namespace archipel::frontend
