/*
 * Boots a game on the test host, captures the scene as a WorldPicture and compares its marks with
 * the objects they stand for. A capture is a snapshot, so a test that changes the game captures
 * again before it looks. The expected values come from the scene, the save data or the camera
 * rather than from the picture, which lets the two sides disagree. Click checks turn world
 * positions into screen points with CameraView and send them through TapController's raycast.
 * Tests that need a populated island share a fixture that buys buildings first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <string>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/SpriteRenderer.h"
#include "frontend/model/ItemGlyph.h"
#include "frontend/model/RichText.h"
#include "frontend/model/WorldPicture.h"
#include "core/app/GM.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/UnitColorComponent.h"
#include "game/arena/UnitController.h"
#include "game/arena/UnitHealthBarComponent.h"
#include "game/arena/UnitManager.h"
#include "game/camera/CameraView.h"
#include "game/camera/TouchCameraMove.h"
#include "game/camera/TouchCameraZoom.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"
#include "game/generators/GeneratorsManager.h"
#include "core/ui/TapComponent.h"
#include "game/generators/TapController.h"
#include "game/generators/UIClaimGenerator.h"
#include "game/levels/LandManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/stack/StackComponent.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipPassage.h"
#include "game/rewards/MiniRewardComponent.h"
#include "game/rewards/MiniRewardsManager.h"
#include "game/rewards/SeagullComponent.h"
#include "tests/support/ResearchSetup.h"
#include "tests/support/TestHost.h"
#include "tests/support/ContentIds.h"

namespace archipel::frontend {
namespace world_picture_test {

using testing::TestGame;

using namespace content_ids;

// The expected number of sprites is counted from the engine's renderers, so a look that is left
// out and a look that is drawn twice both break the equality.
TEST(WorldPicture, ShowsEveryLookOfTheIslandInOrder) {
    TestGame game;
    const WorldPicture picture = WorldPicture::Capture(game.Engine());
    ASSERT_TRUE(picture.WorldVisible());
    EXPECT_GT(picture.PixelsPerUnit(), 0.f);

    size_t looks = 0;
    for (auto* look : game.Engine().FindObjectsOfType<engine::SpriteRenderer>())
        if (look->enabled()) ++looks;
    // Guards the comparison below: without it an empty scene and an empty picture would agree at
    // 0.
    EXPECT_GT(looks, 0u);
    EXPECT_EQ(picture.OfKind("sprite").size(), looks);
    // The comparison is a strict less-than, so marks that share an order value still count as
    // sorted.
    const auto& marks = picture.Marks();
    EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end(),
                               [](const WorldMark& a, const WorldMark& b) { return a.order < b.order; }));
}

// The same plot is captured before and after its land is unlocked. The pair compared is (marks of
// the placeholder, marks of the plot's own look), which goes from (0, 0) to (0, 1).
TEST(WorldPicture, PlotsOfALandUnderItsCloudsAreNotDrawnUntilItUnlocks) {
    TestGame game;
    game.Frames(5);
    auto* hillsPlot = LevelManager::GetSlotCompoenent(14);
    ASSERT_NE(hillsPlot, nullptr);
    // The plot's own look is recognised by the instance id of this child, while the placeholder is
    // recognised by the object name of its mark.
    const auto* content = hillsPlot->gameObject().Find("Content");
    ASSERT_NE(content, nullptr);
    // What is drawn for the plot: its "Locked" placeholder, or its own look.
    auto drawn = [&] {
        const WorldPicture picture = WorldPicture::Capture(game.Engine());
        std::pair<size_t, size_t> out;
        for (const auto* mark : picture.OfKind("slot")) out.first += mark->object == "Slot 14";
        for (const auto* mark : picture.OfKind("sprite"))
            out.second += mark->objectId == content->InstanceId();
        // Only counts leave the lambda. The marks belong to the picture, which ends with this
        // call.
        return out;
    };
    // Clouds are told from other sprites by their order alone: 15000 to 15999 counts, 16000 no
    // longer does.
    auto cloudsDrawn = [&game] {
        const WorldPicture picture = WorldPicture::Capture(game.Engine());
        size_t count = 0;
        for (const auto* mark : picture.OfKind("sprite"))
            count += mark->order >= 15000 && mark->order < 16000;
        return count;
    };
    EXPECT_EQ(drawn(), std::make_pair(size_t{0}, size_t{0})) << "under the clouds, not even as Locked";
    // The count is kept because the last check is relative: some clouds have to go, but those over
    // other land may stay.
    const size_t before = cloudsDrawn();
    EXPECT_GT(before, 0u);
    // No frame runs between the unlock and the next capture, so the new look has to show without
    // the game stepping on.
    ASSERT_TRUE(App::Player->lands.TryUnlock(320002));
    EXPECT_EQ(drawn(), std::make_pair(size_t{0}, size_t{1})) << "the plot's own look, for sale";
    EXPECT_LT(cloudsDrawn(), before) << "the hills' clouds lifted";
}

// The expected share is worked out from the save's own capacity, so the test holds for whatever
// capacity the content gives, as long as it is above 4.
TEST(WorldPicture, StorageGaugeFollowsTheStoredGoods) {
    TestGame game;
    auto gauge = [&game] {
        // The marks point into the picture: keep it while they are read.
        const auto picture = WorldPicture::Capture(game.Engine());
        const auto marks = picture.OfKind("storageFill");
        // Hands back a copy of the mark, which outlives the picture, or a default mark when no
        // gauge is drawn.
        return marks.empty() ? WorldMark{} : *marks.front();
    };
    const WorldMark empty = gauge();
    // Checked before the progress, because a default mark from gauge() must not pass for an empty
    // storage.
    ASSERT_EQ(empty.kind, "storageFill") << "the island has a storage";
    EXPECT_FLOAT_EQ(empty.progress, 0.f);
    const double capacity = App::Player->inventory.stackData->capacity;
    // Four wood must fit and still leave the gauge short of full; with a capacity of 50 the
    // expected progress would be 0.08.
    ASSERT_GT(capacity, 4.0);

    ASSERT_TRUE(App::Player->inventory.AddItem(kWood, 4));
    const WorldMark some = gauge();
    EXPECT_NEAR(some.progress, 4.0 / capacity, 1e-4);
    // Only the amount and the slash are compared, which keeps the way the capacity is written out
    // of the test.
    EXPECT_EQ(some.label.substr(0, 2), "4/");
}

// Origin is compared before and after a pan, then the visibility of the world is followed through
// opening and closing a panel.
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
    // Gives the pan 180 frames to take effect. At 10 pixels per unit a pan of 5 units has to move
    // the origin 50 pixels to the left, give or take one.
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
    // The world has 60 frames to come back after the close, while two had to be enough to hide it.
    game.Frames(60);
    EXPECT_TRUE(WorldPicture::Capture(game.Engine()).WorldVisible());
}

// The home island past its intro, with buildings on the first four plots of the meadow (so names
// stand side by side as they do in play).
class BuiltIsland : public ::testing::Test {
protected:
    // Googletest makes a new fixture object for each test, so each one starts from a newly
    // constructed game.
    TestGame game;

    // Fills slots 0 to 6 at most, one building configuration per slot, in the order the
    // configurations are listed.
    void SetUp() override {
        game.Frames(60 * 5);
        int32_t slot = 0;
        for (auto* config : MasterConfig::Current()->GetAll<GeneratorConfig>()) {
            // Barracks are passed over without using up a slot number, so the filled slots have no
            // gap between them.
            if (config->isBarrack || slot > 6) continue;
            // The plot and the research come before the building, so that Buy finds both in place.
            // A plot that is owned from the start is not bought again.
            if (!App::Player->levels.IsSlotBought(slot)) App::Player->levels.BuyLevelSlot(slot, false);
            testing::CompleteUnlockResearch(config->id);
            // An EXPECT rather than an ASSERT: a refused purchase is reported by name and the
            // remaining slots are still filled.
            EXPECT_TRUE(App::Player->generators.Buy(config->id, slot, false)) << config->name;
            ++slot;
        }
        game.Frames(2);
    }

    // The ASSERT leaves only this helper, not the calling test, which would go on at the old zoom
    // with the failure recorded.
    void ZoomTo(float zoom) {
        auto* value = game.Engine().FindObjectOfType<TouchCameraZoom>();
        ASSERT_NE(value, nullptr);
        value->SetZoom(zoom);
        game.Frames(2);
    }

    // The object that answers for a scene object's taps: its plot, its storage or its port.
    static const engine::GameObject* Owner(const engine::GameObject* object) {
        // The walk starts at the object itself, so a plot, a storage or a port is its own owner,
        // and a child of any depth leads to the nearest one above it.
        for (; object; object = object->Parent())
            if (object->GetComponent<LevelSlotComponent>() || object->GetComponent<StackComponent>() ||
                object->GetComponent<PortComponent>())
                return object;
        // Reached for a null object and for one with no plot, storage or port among its ancestors.
        return nullptr;
    }
};

// Two routes to the same spot are compared: the drawn rectangle worked out from the renderer, and
// the object the tap raycast finds there. Owner brings both to a common ancestor, since the hit
// may be another object of the same plot than the one that carries the look.
TEST_F(BuiltIsland, EveryBuildingTheStorageAndThePortTakeClicksWhereTheyAreDrawn) {
    auto* router = game.Engine().FindObjectOfType<TapController>();
    ASSERT_NE(router, nullptr);
    std::vector<engine::GameObject*> targets;
    for (auto* building : game.Engine().FindObjectsOfType<GeneratorSlot>()) targets.push_back(&building->gameObject());
    for (auto* storage : game.Engine().FindObjectsOfType<StackComponent>()) targets.push_back(&storage->gameObject());
    for (auto* port : game.Engine().FindObjectsOfType<PortComponent>()) targets.push_back(&port->gameObject());
    // Keeps the loop below from passing on a scene with hardly anything to click.
    ASSERT_GE(targets.size(), 6u);
    const WorldPicture picture = WorldPicture::Capture(game.Engine());
    const auto* camera = CameraView::Main();
    for (auto* target : targets) {
        auto* look = target->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(look, nullptr) << target->Name();
        // The look as it is drawn: the middle and points most of the way to its corners.
        const engine::Vec3 centre = camera->WorldToScreen(look->transform().Position());
        // World units become pixels, and half of them reach from the centre to the edge. A look 10
        // units wide at 8 pixels per unit gives 40, so the factor 0.8 aims 32 pixels from the
        // centre.
        const float hw = look->width * picture.PixelsPerUnit() * 0.5f;
        const float hh = look->depth * picture.PixelsPerUnit() * 0.5f;
        for (const auto& [fx, fy] : std::vector<std::pair<float, float>>{{0, 0}, {-.8f, -.8f}, {.8f, -.8f}, {-.8f, .8f}, {.8f, .8f}}) {
            engine::Finger finger;
            finger.screenPosition = {centre.x + fx * hw, centre.y + fy * hh, 0.f};
            const engine::RaycastHit hit = router->Raycast(finger);
            // Stops the test here, because the checks that follow read hit.object.
            ASSERT_TRUE(hit) << target->Name() << " at " << fx << "," << fy;
            // Sharing an owner is not enough: the object that was hit must itself carry the
            // component that takes taps.
            EXPECT_NE(hit.object->GetComponent<TapComponent>(), nullptr) << target->Name() << " hit " << hit.object->Name();
            EXPECT_EQ(Owner(hit.object), Owner(target)) << target->Name() << " at " << fx << "," << fy << " hit "
                                                        << hit.object->Name();
        }
    }
}

// The pointer is passed to Capture as a screen position, so world positions go through the camera
// first. One point lies on the storage, two lie where nothing can be tapped.
TEST_F(BuiltIsland, ThePointerOutlinesWhatAClickThereWouldTap) {
    auto* storage = game.Engine().FindObjectOfType<StackComponent>();
    ASSERT_NE(storage, nullptr);
    const auto* camera = CameraView::Main();
    const WorldPicture over = WorldPicture::Capture(game.Engine(), {}, camera->WorldToScreen(storage->Position()));
    EXPECT_TRUE(over.Hovering());
    const auto hover = over.OfKind("hover");
    // Exactly one outline is allowed, and the size is settled before front() is read.
    ASSERT_EQ(hover.size(), 1u);
    EXPECT_EQ(hover.front()->objectId, storage->gameObject().InstanceId());
    // The renderer's width is in world units and the mark's in pixels, hence the scale. The
    // outline may be wider than the look but not narrower.
    EXPECT_GE(hover.front()->width, storage->gameObject().GetComponent<engine::SpriteRenderer>()->width *
                                        over.PixelsPerUnit());

    // The open sea and the bare meadow take no clicks of their own: nothing is outlined.
    for (const engine::Vec3 world : {engine::Vec3{-200.f, 0.f, -150.f}, engine::Vec3{-50.f, 0.f, 33.f}}) {
        const WorldPicture plain = WorldPicture::Capture(game.Engine(), {}, camera->WorldToScreen(world));
        EXPECT_FALSE(plain.Hovering());
        EXPECT_TRUE(plain.OfKind("hover").empty());
    }
}

// The pans ask for far more than a player would see of the island, and after each one the middle
// of the screen must still lie within the island's bounds.
TEST_F(BuiltIsland, DraggingTheCameraFarAwayLeavesTheIslandInView) {
    auto* move = game.Engine().FindObjectOfType<TouchCameraMove>();
    ASSERT_NE(move, nullptr);
    const float width = static_cast<float>(game.Engine().ScreenWidth());
    const float height = static_cast<float>(game.Engine().ScreenHeight());
    // The pans add up, as nothing resets the camera between them. The second of each pair is twice
    // as long, so it would undo the first and go equally far the other way: 1000, then -2000, asks
    // for -1000.
    for (const auto& [dx, dz] : std::vector<std::pair<float, float>>{{1000.f, 0.f}, {-2000.f, 0.f}, {0.f, 900.f}, {0.f, -1800.f}}) {
        ASSERT_TRUE(move->Pan(dx, dz));
        game.Frames(120);
        const WorldPicture picture = WorldPicture::Capture(game.Engine());
        // The bounds are optional, so their presence is settled before they are read.
        ASSERT_TRUE(picture.IslandBounds().has_value());
        const auto& island = *picture.IslandBounds();
        // At least the middle of the screen still shows ground.
        EXPECT_LT(island.left, width * 0.5f) << dx << "," << dz;
        // Together with the check on the left edge this puts the middle between both edges: on a
        // screen 1280 wide, left is below 640 and right above it.
        EXPECT_GT(island.right, width * 0.5f) << dx << "," << dz;
        EXPECT_LT(island.top, height * 0.5f) << dx << "," << dz;
        EXPECT_GT(island.bottom, height * 0.5f) << dx << "," << dz;
    }
}

// Every pair of names in a picture is compared, at three zooms, using the same width estimate that
// LabelLayout offers.
TEST_F(BuiltIsland, NamesNeverRunIntoEachOtherAtAnyZoom) {
    // Picks the labels that read as names: four characters or more once the markup is stripped, so
    // a counter such as "4/5" is left out. The pointers lead into the picture passed in, which the
    // caller has to keep.
    auto names = [&](const WorldPicture& picture) {
        std::vector<const WorldMark*> out;
        for (const auto& mark : picture.Marks())
            if (mark.kind == "sprite" && PlainText(mark.label).size() >= 4) out.push_back(&mark);
        return out;
    };
    std::vector<std::string> atDefault, close;
    for (float zoom : {20.f, 60.f, 100.f}) {
        ZoomTo(zoom);
        const WorldPicture picture = WorldPicture::Capture(game.Engine());
        const auto shown = names(picture);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const auto* a = shown[i];
                const auto* b = shown[j];
                // Names on clearly different lines cannot touch. With sizes 10 and 12 a pair is
                // skipped from 14.4 pixels of vertical distance on.
                if (std::abs(a->y - b->y) >= std::max(a->labelSize, b->labelSize) * 1.2f) continue;
                const float wa = LabelLayout::EstimateWidth(a->label, a->labelSize);
                const float wb = LabelLayout::EstimateWidth(b->label, b->labelSize);
                // The check takes a label to be centred on x, so half of both widths has to fit
                // between the centres: 60 and 40 pixels wide need at least 50 between them.
                EXPECT_LE((wa + wb) * 0.5f, std::abs(a->x - b->x)) << a->label << " / " << b->label << " at zoom " << zoom;
            }
        // Labels seen at zoom 60 go into one list, those seen at 20 and at 100 into the other.
        for (const auto* mark : shown) (zoom == 60.f ? atDefault : close).push_back(mark->label);
        if (zoom == 100.f) {
            for (const auto* mark : shown) EXPECT_GE(mark->labelSize, WorldPicture::kMinNameSize);
        }
    }
    // Close up the whole names show; at the default zoom some give way.
    EXPECT_NE(std::find(close.begin(), close.end(), "Lumberyard"), close.end());
    // The search compares whole labels, so a name that is hidden and one that is shortened both
    // count as giving way.
    EXPECT_EQ(std::find(atDefault.begin(), atDefault.end(), "Lumberyard"), atDefault.end());
}

// The building's data is forced into two states at once, so that its badge has to show both
// markers in one picture.
TEST_F(BuiltIsland, MarkersOfOneBadgeStandSideBySide) {
    // Slot 0 is the first one that SetUp fills.
    auto* plot = LevelManager::GetSlotCompoenent(0);
    auto* building = plot->GetGeneratorSlot();
    ASSERT_NE(building, nullptr);
    auto* badge = building->gameObject().GetComponentInChildren<UIClaimGenerator>();
    ASSERT_NE(badge, nullptr);
    // Full and out of workers at once: two markers.
    auto* data = building->GetGenerator();
    // One more than the capacity counts as full, and as many used workers as there are leaves none
    // free.
    data->producedAmount = data->Capacity.Value() + 1;
    data->UsedWorkers = static_cast<int32_t>(data->WorkerCount.Value());
    // The data was changed directly, so the badge is told to read it again. The two flags are then
    // asserted, since without both states there would be no pair to compare.
    badge->Refresh();
    ASSERT_TRUE(badge->full);
    ASSERT_TRUE(badge->noWorkers);
    const WorldPicture picture = WorldPicture::Capture(game.Engine());
    std::vector<const WorldMark*> markers;
    // The round markers (not the progress bar).
    for (const auto& child : badge->gameObject().Children()) {
        auto* look = child->GetComponent<engine::SpriteRenderer>();
        // Leaves children that are switched off, have no look or are not circles out of the
        // comparison.
        if (!child->ActiveSelf() || !look || look->shape != engine::SpriteRenderer::Shape::Circle) continue;
        for (const auto& mark : picture.Marks())
            if (mark.objectId == child->InstanceId() && mark.kind == "sprite") markers.push_back(&mark);
    }
    ASSERT_EQ(markers.size(), 2u);
    // Half of both widths is the distance at which the markers just touch: two that are 20 wide
    // need 20 between their centres.
    EXPECT_GE(std::abs(markers[0]->x - markers[1]->x), (markers[0]->width + markers[1]->width) * 0.5f)
        << "the count does not print over the warning";
    EXPECT_FLOAT_EQ(markers[0]->y, markers[1]->y);
    // The count is as wide as its marker allows: a circle grows into a pill for it.
    for (const auto* marker : markers)
        EXPECT_LE(LabelLayout::EstimateWidth(PlainText(marker->label), marker->labelSize), marker->width)
            << marker->label;
}

// One plot is given a condition it does not meet, and every slot mark labelled "Locked" is then
// measured for legible text and for size.
TEST_F(BuiltIsland, PlotsThatAreNotAvailableSayLockedReadably) {
    // The island's waiting plots are under the clouds of their land: one of the meadow waits here.
    auto* waiting = LevelManager::GetSlotCompoenent(9);
    ASSERT_NE(waiting, nullptr);
    // Makes slot 9 wait for slot 13, which lies beyond the slots SetUp buys. Set() then has the
    // plot take the new condition into account.
    waiting->requiredSlos = {13};
    waiting->Set();
    const WorldPicture picture = WorldPicture::Capture(game.Engine());
    // Counted so that the test cannot pass on a picture without a locked plot, where the checks in
    // the loop would never run.
    int locked = 0;
    for (const auto* mark : picture.OfKind("slot")) {
        if (mark->label != "Locked") continue;
        ++locked;
        EXPECT_GE(mark->labelSize, 12.f);
        // The limit is 8 world units turned into pixels, so it grows with the zoom: 80 pixels at
        // 10 per unit.
        EXPECT_GE(mark->width, 8.f * picture.PixelsPerUnit()) << "as big as the plot it stands for";
    }
    EXPECT_GT(locked, 0);
}

// A glyph can be looked up by sprite number, by item id or by icon name; the three ways are
// checked against items the content knows and then against unknown ones.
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
    // An itemID of 0 together with the letter "?" is what a caller gets for an unknown sprite, so
    // neither may be taken for a real item.
    EXPECT_EQ(unknown.itemID, 0u);
    EXPECT_EQ(unknown.letter, "?");
    EXPECT_EQ(ItemGlyph::ForItem(42).letter, "?");
    EXPECT_EQ(ItemGlyph::ForIcon("").itemID, 0u);
}

// One voyage of 60 seconds is sampled three times: before it starts, at 30 seconds and at 61.
TEST(WorldPicture, TheStarterShipWaitsAtThePierSailsOutAndComesBack) {
    TestGame game;
    // Returns a copy, or a default mark when there is no ship. An ASSERT could not stand here,
    // because it returns without a value and the lambda has to give one.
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
    // Halfway, ShipDistance gives the full range, so asking for more than half of it leaves room
    // for how the route lies on the screen.
    EXPECT_GT(far, 0.5f * WorldPicture::kShipRange * WorldPicture().PixelsPerUnit()) << "out at sea";
    // 30 and 31 seconds make 61, one past the length of the voyage.
    game.Engine().Advance(31);
    const WorldMark back = shipMark();
    EXPECT_NEAR(back.x, atPier.x, 1.f) << "back at its berth";
    EXPECT_NEAR(back.y, atPier.y, 1.f);
    EXPECT_FLOAT_EQ(WorldPicture::ShipDistance(0.f), 0.f);
    // The distance depends on the share of the voyage that is done: 0 at the start and greatest at
    // one half.
    EXPECT_FLOAT_EQ(WorldPicture::ShipDistance(0.5f), WorldPicture::kShipRange);
}

}  // namespace
}  // namespace archipel::frontend

namespace archipel::frontend::world_rewards_test {

using testing::TestGame;

// The seagull, the passing ship and a shown mini reward are drawn where a click catches them, with
// their names; nothing of them is drawn while they are away.
TEST(WorldPictureRewards, TheSeagullThePassingShipAndAMiniRewardAreDrawnWhereAClickTakesThem) {
    TestGame game;
    game.Frames(120);
    auto* seagull = SeagullComponent::Current();
    auto* ship = ShipPassage::Current();
    auto* rewards = MiniRewardsManager::Current();
    ASSERT_TRUE(seagull && ship && rewards);
    // All three are put away first, whatever the 120 frames before may have brought out, so that
    // the empty picture is a known start.
    seagull->Hide();
    ship->Hide();
    rewards->ForceHideCurrent();
    WorldPicture picture = WorldPicture::Capture(game.Engine());
    EXPECT_TRUE(picture.OfKind("seagull").empty());
    EXPECT_TRUE(picture.OfKind("passing_ship").empty());
    EXPECT_TRUE(picture.OfKind("mini_reward").empty());

    seagull->Show();
    ship->Show();
    rewards->TryShow();
    game.Frames(30);
    picture = WorldPicture::Capture(game.Engine());
    // The counts are asserted because the marks are read by index afterwards, and they also show
    // that Show and TryShow had an effect.
    ASSERT_EQ(picture.OfKind("seagull").size(), 1u);
    ASSERT_EQ(picture.OfKind("passing_ship").size(), 1u);
    ASSERT_EQ(picture.OfKind("mini_reward").size(), 1u);
    EXPECT_EQ(picture.OfKind("seagull")[0]->label, "Seagull");

    auto* router = game.Engine().FindObjectOfType<TapController>();
    const auto* camera = CameraView::Main();
    for (auto* look : {seagull->Content(), ship->Content(), rewards->CurrentReward()->Content()}) {
        engine::Finger finger;
        finger.screenPosition = camera->WorldToScreen(look->GetComponent<engine::SpriteRenderer>()->transform().Position());
        const engine::RaycastHit hit = router->Raycast(finger);
        ASSERT_TRUE(hit) << look->Name();
        // Stricter than sharing a plot: the raycast has to return the very object that carries the
        // look.
        EXPECT_EQ(hit.object, look) << look->Name() << " hit " << hit.object->Name();
        EXPECT_NE(hit.object->GetComponent<TapComponent>(), nullptr) << look->Name();
    }
}

}  // namespace archipel::frontend::world_rewards_test

namespace archipel::frontend::world_battle_test {

// The units' colours and the health of one of them are changed, and the marks must show these
// values and not a fixed palette or a full bar.
TEST(WorldPicture, ABattleIsDrawnInTheBodiesSideColoursWithTheHealthBarsTheyShow) {
    testing::TestGame game;
    // A training time of 0 makes the unit available at once, so it can be deployed in the arena.
    App::Player->units.TrainNewUnit(500001, 0);
    ASSERT_TRUE(GM::OpenArena(false));
    // Steps at most 600 times, ten seconds of game time, and stops as soon as the arena exists and
    // the switch is over.
    for (int i = 0; i < 600 && !(ArenaComponent::Instance && !GM::IsSwitching()); ++i) game.Engine().Step(1.0 / 60);
    auto* arena = ArenaComponent::Instance;
    ASSERT_NE(arena, nullptr);
    arena->SpawnPlayerUnit({-16.f, 0.f, 0.f});
    std::vector<UnitController*> units = arena->SpawnedUnits();
    ASSERT_GE(units.size(), 2u);
    // Other colours than the shipped ones: the picture takes the body's own.
    for (auto* unit : units) {
        ASSERT_NE(unit->unitColor, nullptr);
        unit->unitColor->red = 0x902020FFu;
        unit->unitColor->blue = 0x203090FFu;
        // Setting the two colours is not enough: the body takes its side's colour in this call.
        unit->UpdateBodyColor();
    }
    UnitController& hurt = *units.back();
    // Half of the starting health is taken from one unit only, so a single bar at 0.5 is expected
    // and the unhurt units show none.
    hurt.ApplyDamage(hurt.StartingStats().health * 0.5f);
    const WorldPicture picture = WorldPicture::Capture(game.Engine());
    for (const auto* unit : units) {
        // The search needs the kind as well as the id, because one unit can have several marks,
        // such as its body and its health bar.
        const auto ring = std::find_if(picture.Marks().begin(), picture.Marks().end(), [&](const WorldMark& m) {
            return m.kind == "unit" && m.objectId == unit->gameObject().InstanceId();
        });
        ASSERT_NE(ring, picture.Marks().end());
        EXPECT_EQ(ring->fill, unit->Team() == UnitTeam::Enemy ? 0x902020FFu : 0x203090FFu);
    }
    const auto bars = picture.OfKind("healthbar");
    ASSERT_EQ(bars.size(), 1u) << "only the hurt unit shows its bar";
    EXPECT_EQ(bars[0]->object, hurt.gameObject().Name());
    EXPECT_FLOAT_EQ(bars[0]->progress, hurt.hpBar->Share());
    EXPECT_FLOAT_EQ(bars[0]->progress, 0.5f);
}

}  // namespace archipel::frontend::world_battle_test
