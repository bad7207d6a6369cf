/*
 * Follows workers, taps and plots through the running game on top of ProductionFixture, which sets
 * the building figures. Worker tests send out one or two workers and step frames until a phase or
 * a count changes, with a frame limit so that a stuck worker fails the test instead of hanging it.
 * Tap tests send presses through the camera and the gesture system and record the events that come
 * out. Plot tests change the coins, purchases or records behind a plot and check what it then
 * shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/items/Inventory.h"
#include "core/timers/Epoch.h"
#include "core/ui/WindowManager.h"
#include "engine/Physics.h"
#include "core/ui/TapComponent.h"
#include "game/generators/TapController.h"
#include "game/levels/LevelSlotPriceComponent.h"
#include "game/stack/StackComponent.h"
#include "tests/game/generators/ProductionFixture.h"

namespace archipel {
namespace worker_and_tap_test {

using testing::ProductionFixture;

class WorkerTest : public ProductionFixture {
protected:
    // One worker of a building that sends one at once.
    GeneratorSlot& OneWorkerBuilding() {
        // Capacity and cycle time are large so that the one unit placed below is the only one to
        // carry: a cycle of 1000 s should not finish while the worker is under way.
        Figure(producer->WorkerCount, 1);
        Figure(producer->Capacity, 1000);
        Figure(producer->ProductionTime, 1000);
        auto& slot = Build(*producer);
        // Set after Build(), which resets the produced amount to 0. The send timer of 1 has
        // reached the fixture's send rate of 1, so the next frame sends the worker.
        slot.GetGenerator()->producedAmount = 1;
        slot.Component()->sendTimer = 1;
        game.Frames(1);
        EXPECT_EQ(Workers().size(), 1u);
        return slot;
    }
    double Stored() { return player.inventory.GetAmount(producer->producedItem.id); }
    void FillStorage() {
        // Measures the room that is left instead of adding the whole capacity, since the storage
        // may already hold goods.
        const double room = player.inventory.stackData->capacity - StackRecord::ItemsCount(player.inventory);
        ASSERT_TRUE(player.inventory.AddItem(producer->producedItem.id, room));
    }
};

TEST_F(WorkerTest, CarriesOneUnitToTheStorageAndFreesItsPlaceAtHomeBeforeTheArrivalIsHeard) {
    auto& slot = OneWorkerBuilding();
    auto& data = *slot.GetGenerator();
    auto* worker = Workers().front();
    const double before = Stored();
    std::vector<std::string> seen;
    // The listener notes how many workers are out at the moment of the event. The comparison at
    // the end thus covers both points: one arrival, raised after the place was freed.
    Subscription arrived(Events::OnWorkerArrived, [&](Generator& g) {
        seen.push_back("arrived with " + std::to_string(g.UsedWorkers) + " out");
    });
    for (int i = 0; i < 60 * 60 && Stored() == before; ++i) game.Frames(1);
    EXPECT_EQ(Stored(), before + 1);
    EXPECT_FALSE(worker->IsCarrying());
    EXPECT_EQ(data.UsedWorkers, 1) << "the place stays taken until the worker is home";
    // The worker disappears once it is home, so the pointer taken above must not be used after
    // this loop.
    for (int i = 0; i < 60 * 60 && !Workers().empty(); ++i) game.Frames(1);
    EXPECT_TRUE(Workers().empty());
    EXPECT_EQ(data.UsedWorkers, 0);
    EXPECT_EQ(seen, std::vector<std::string>{"arrived with 0 out"});
}

TEST_F(WorkerTest, WaitsAtAFullStorageAndDeliversOnceGoodsAreSold) {
    auto& slot = OneWorkerBuilding();
    FillStorage();
    auto* worker = Workers().front();
    for (int i = 0; i < 60 * 60 && worker->CurrentPhase() != WorkerController::Phase::WaitingAtStorage; ++i)
        game.Frames(1);
    ASSERT_EQ(worker->CurrentPhase(), WorkerController::Phase::WaitingAtStorage);
    // Waiting costs nothing: after 5 s the worker still has its load and still takes up its place
    // in the building.
    game.Engine().Advance(5);
    EXPECT_TRUE(worker->IsCarrying());
    EXPECT_EQ(slot.GetGenerator()->UsedWorkers, 1);
    const double full = Stored();
    // Trading 3 goods for coins frees 3 places and makes the worker try again. Its single unit
    // then goes in, which gives full - 3 + 1.
    ASSERT_TRUE(player.inventory.ExchangeItems({producer->producedItem.id, 3}, {100001, 3}));
    game.Frames(1);
    EXPECT_FALSE(worker->IsCarrying());
    EXPECT_EQ(Stored(), full - 3 + 1);
}

// Every exchange tells a waiting worker to try again; each try that found the storage still full
// used to add three listeners without dropping the old ones, so their number doubled with every
// exchange until one sale stalled the game.
TEST_F(WorkerTest, WaitingAtAFullStorageKeepsOneSetOfListenersHoweverOftenItTriesAgain) {
    OneWorkerBuilding();
    FillStorage();
    auto* worker = Workers().front();
    for (int i = 0; i < 60 * 60 && worker->CurrentPhase() != WorkerController::Phase::WaitingAtStorage; ++i)
        game.Frames(1);
    ASSERT_EQ(worker->CurrentPhase(), WorkerController::Phase::WaitingAtStorage);
    // Taken while the worker is already waiting, so the counts include its own listeners and any
    // growth comes from the repeated tries.
    const size_t exchanged = Events::OnItemExchanged.Count();
    const size_t removed = Events::OnItemRemovedFromStack.Count();
    const size_t upgraded = Events::OnStackUpgraded.Count();
    // Coins can be added although the storage is full, so they take up none of its room.
    ASSERT_TRUE(player.inventory.AddItem(100001, 100));
    for (int i = 0; i < 12; ++i) {
        // Coins for coins: the storage stays as full as it was.
        ASSERT_TRUE(player.inventory.ExchangeItems({100001, 1}, {100001, 1}));
        game.Frames(1);
    }
    EXPECT_EQ(worker->CurrentPhase(), WorkerController::Phase::WaitingAtStorage);
    EXPECT_EQ(Events::OnItemExchanged.Count(), exchanged);
    EXPECT_EQ(Events::OnItemRemovedFromStack.Count(), removed);
    EXPECT_EQ(Events::OnStackUpgraded.Count(), upgraded);

    // Room at last: the load goes in and the worker stops listening.
    ASSERT_TRUE(player.inventory.ExchangeItems({producer->producedItem.id, 3}, {100001, 3}));
    game.Frames(1);
    EXPECT_FALSE(worker->IsCarrying());
    // One less than while waiting: the listener the worker held is gone.
    EXPECT_EQ(Events::OnItemExchanged.Count(), exchanged - 1);
}

TEST_F(WorkerTest, WalksAtTwiceTheSpeedWhenSentByAMotivatedBuilding) {
    Figure(producer->WorkerSpeed, 4);
    Figure(producer->WorkerCount, 2);
    Figure(producer->Capacity, 1000);
    auto& slot = Build(*producer);
    auto& data = *slot.GetGenerator();
    data.producedAmount = 5;
    // The building is motivated only while the workers are being sent and loses it before they are
    // measured. The doubled speed, 4 x 2 = 8, is therefore fixed at sending and not looked up
    // while walking.
    data.motivationEndTimestamp = Epoch::Timestamp() + 1;
    ASSERT_TRUE(slot.TryCollectAll());
    data.motivationEndTimestamp = 0;
    game.Engine().Advance(1);
    for (auto* worker : Workers()) EXPECT_FLOAT_EQ(worker->CurrentSpeed(), 8.f);
}

TEST_F(WorkerTest, WorkersOfASoldBuildingFinishHarmlessly) {
    auto& slot = OneWorkerBuilding();
    // The worker is still out when its building goes. It has to finish its way and disappear
    // without the building it would report to.
    player.generators.Sell(slot.DataID());
    for (int i = 0; i < 60 * 120 && !Workers().empty(); ++i) game.Frames(1);
    EXPECT_TRUE(Workers().empty());
}

TEST_F(WorkerTest, TwoQuickBoostsGiveOneAndTheBoostEndsAtTheNormalSpeed) {
    auto& slot = OneWorkerBuilding();
    (void)slot;
    auto* worker = Workers().front();
    game.Engine().Advance(1);  // walking now
    const float normal = worker->CurrentSpeed();
    worker->Bump();
    game.Engine().Advance(0.3);
    const float boosted = worker->CurrentSpeed();
    // The second boost falls into the first, 0.3 s after it began. If it took the raised speed for
    // the normal one, the worker would stay too fast once the boost ended.
    worker->Bump();
    EXPECT_TRUE(worker->isTweenActive);
    game.Engine().Advance(0.3);
    EXPECT_GT(worker->CurrentSpeed(), normal);
    EXPECT_GT(boosted, normal);
    game.Engine().Advance(1.0);
    EXPECT_FALSE(worker->isTweenActive);
    EXPECT_FLOAT_EQ(worker->CurrentSpeed(), normal);
}

class TapTest : public ProductionFixture {
protected:
    std::vector<std::string> events;
    // Declared after events and so destroyed before it, since the listeners kept here write into
    // that vector.
    Subscriptions subscriptions;
    void SetUp() override {
        // gtest calls only the most derived SetUp(), so the fixture's own has to be called here.
        // Subscribing after it keeps events from the intro out of the list.
        ProductionFixture::SetUp();
        subscriptions.Add(Events::OnNothingTapped,
                          [this](const engine::Vec3&) { events.push_back("nothing"); });
        subscriptions.Add(Events::OnTerrainTapped,
                          [this](const engine::Vec3&) { events.push_back("terrain"); });
        subscriptions.Add(Events::OnWaterTapped, [this](const engine::Vec3&) { events.push_back("water"); });
        subscriptions.Add(Events::OnMapTapped,
                          [this](const engine::RaycastHit&) { events.push_back("map"); });
    }
};

TEST_F(TapTest, WorldTapsRouteToThePlotOrAnnounceTheGround) {
    // The order of the events counts as well: "nothing" comes first, then the kind of ground, then
    // "map". A plot that takes the tap raises none of the three.
    struct Case {
        engine::Vec3 point;
        std::vector<std::string> expected;
    } cases[] = {
        {{-200, 0, -150}, {"nothing", "water", "map"}},
        {{-50, 0, 33}, {"nothing", "terrain", "map"}},
        // Slot 1 is bought and empty: the plot takes the tap and opens the building list.
        {LevelManager::GetSlotCompoenent(1)->Position(), {}},
    };
    for (const auto& c : cases) {
        events.clear();
        TapAt(c.point);
        EXPECT_EQ(events, c.expected) << c.point.x << "," << c.point.z;
    }
    game.Frames(2);
    EXPECT_TRUE(player.levels.IsSlotBought(1));
    EXPECT_EQ(LevelSlotComponent::Current(), LevelManager::GetSlotCompoenent(1));
}

TEST_F(TapTest, TapsOnWindowsDoNothingInTheWorld) {
    auto* camera = CameraView::Main();
    const auto screen = camera->WorldToScreen({-200, 0, -150});
    // The last argument marks the press as one on a window. The same point raises three events in
    // the test above when it is false; here the release must stay silent too.
    game.Engine().Gestures().Down(0, screen, true);
    game.Engine().Gestures().Up(0, screen);
    EXPECT_TRUE(events.empty());
}

TEST_F(TapTest, TerrainTapBoostsWorkersWithinTenUnits) {
    Figure(producer->WorkerCount, 1);
    Figure(producer->Capacity, 1000);
    auto& slot = Build(*producer);
    slot.GetGenerator()->producedAmount = 1;
    slot.Component()->sendTimer = 1;
    game.Engine().Advance(1.5);
    ASSERT_EQ(Workers().size(), 1u);
    auto* worker = Workers().front();
    // Stopped on open meadow above the top row of plots, so both taps land on the terrain.
    worker->Navigation()->Activate(false);
    worker->transform().SetPosition({-30, 0, 33});
    // This tap is 12 units from the worker at x = -30, outside the radius of ten; the next one, at
    // x = -38, is 8 units away and inside it.
    TapAt({-18, 0, 33});
    EXPECT_FALSE(worker->isTweenActive);
    TapAt({-38, 0, 33});
    EXPECT_TRUE(worker->isTweenActive);
}

TEST_F(TapTest, HoldingABuildingOpensItsWindowOnceAndMovingCancels) {
    auto& slot = Build(*producer);
    auto* windows = WindowManager::Instance();
    ASSERT_NE(windows, nullptr);
    auto isOpen = [&] { return windows->IsOpened(WindowID::BuildingPopup); };
    auto* camera = CameraView::Main();
    const auto screen = camera->WorldToScreen(slot.LevelSlot()->Position());
    auto& gestures = game.Engine().Gestures();
    gestures.Down(0, screen, false);
    // The hold completes between 1.0 s and 1.2 s: the window is still shut at the first check and
    // open soon after the second wait.
    game.Engine().Advance(1.0);
    EXPECT_FALSE(isOpen());
    game.Engine().Advance(0.2);
    game.Frames(2);
    ASSERT_TRUE(isOpen());
    // Held on, it does not fire again.
    windows->Close(WindowID::BuildingPopup, true);
    game.Engine().Advance(2.0);
    EXPECT_FALSE(isOpen());
    gestures.Up(0, screen);
    game.Frames(30);
    EXPECT_FALSE(isOpen());

    // A slide cancels the next press and hides the ring.
    gestures.Down(0, screen, false);
    game.Engine().Advance(0.5);
    auto* ring = game.Engine().FindObjectOfType<UIHoldProgressWidget>(true);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->visible);
    // Moves the finger by 30 on the screen halfway through the hold. The 1.5 s that follow would
    // be long enough to fire if the slide had not ended the attempt.
    gestures.Move(0, screen + engine::Vec3{30, 0, 0});
    game.Engine().Advance(1.5);
    gestures.Up(0, screen);
    game.Frames(30);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(ring->visible);

    // Lifting and holding again opens it again.
    gestures.Down(0, screen, false);
    game.Engine().Advance(1.3);
    gestures.Up(0, screen);
    game.Frames(2);
    EXPECT_TRUE(isOpen());
}

TEST_F(TapTest, DisabledHoldTargetShowsNoRingAndNeverFires) {
    auto& slot = Build(*producer);
    auto* plot = slot.LevelSlot();
    auto* hold = plot->gameObject().Find("Content")->GetComponent<InputHoldComponent>();
    ASSERT_NE(hold, nullptr);
    // Switches off the hold alone. The press below lasts 2 s, well past the time after which a
    // working target fires.
    hold->IsEnabled = false;
    int opened = 0;
    Subscription windows(Events::OnWindowOpen, [&](WindowID) { ++opened; });
    TapAt(plot->Position(), 2.0);
    auto* ring = game.Engine().FindObjectOfType<UIHoldProgressWidget>(true);
    EXPECT_FALSE(ring->visible);
    EXPECT_FALSE(hold->WasFired());
}

// Adds nothing to the fixture; the class gives these tests a suite name of their own.
class PlotTest : public ProductionFixture {};

TEST_F(PlotTest, RequiredPlotsMakeAPlotAvailableAsSoonAsOneIsBought) {
    auto* sandCorner = LevelManager::GetSlotCompoenent(13);
    ASSERT_NE(sandCorner, nullptr);
    sandCorner->requiredSlos = {0, 3, 9};
    // Only the required plots gate it here, not its land.
    sandCorner->landConfig = 0;
    // The fields were changed by hand, so the plot has to work out its state again. After the
    // purchase below no such call is made: the plot must react by itself.
    sandCorner->Set();
    EXPECT_FALSE(sandCorner->IsAvailable());
    EXPECT_FALSE(sandCorner->gameObject().Find("Content")->ActiveSelf());
    // One of the three listed plots is enough; 0 and 3 are not bought here.
    player.levels.BuyLevelSlot(9, true);
    EXPECT_TRUE(sandCorner->IsAvailable());
    EXPECT_TRUE(sandCorner->gameObject().Find("Content")->ActiveSelf());
}

TEST_F(PlotTest, PriceLabelsFollowTheCoinsAndDisappearOnTheBoughtPlot) {
    auto* plot = LevelManager::GetSlotCompoenent(0);
    auto* label = plot->gameObject().GetComponentInChildren<LevelSlotPriceComponent>(true);
    ASSERT_NE(label, nullptr);
    // Copied before the purchase, because GetSlotPrice() names a new price once a plot has been
    // bought.
    const double price = player.levels.GetSlotPrice().amount;
    player.inventory.SetAmount(100001, price - 1);
    // Raised by hand after SetAmount() so that the label looks at the coins again. After AddItem()
    // further down the label has to follow without this help.
    Events::OnItemChanged.Raise(100001);
    EXPECT_TRUE(label->visible);
    EXPECT_FALSE(label->affordable);
    EXPECT_TRUE(plot->gameObject().Find("Content/BuyInactive")->ActiveSelf());
    // Brings the coins to exactly the price, which already counts as affordable.
    player.inventory.AddItem(100001, 1);
    EXPECT_TRUE(label->affordable);
    EXPECT_TRUE(plot->gameObject().Find("Content/BuyActive")->ActiveSelf());
    EXPECT_EQ(label->text, NumberUtils::ToPrice(price));
    TapAt(plot->Position());
    EXPECT_TRUE(plot->IsBought());
    EXPECT_FALSE(label->visible);
    // The next plot's label shows the next price.
    auto* other =
        LevelManager::GetSlotCompoenent(3)->gameObject().GetComponentInChildren<LevelSlotPriceComponent>(
            true);
    EXPECT_EQ(other->text, NumberUtils::ToPrice(player.levels.GetSlotPrice().amount));
}

TEST_F(PlotTest, TapOnAnUnaffordablePlotDoesNothing) {
    player.inventory.SetAmount(100001, 0);
    auto* plot = LevelManager::GetSlotCompoenent(0);
    TapAt(plot->Position());
    EXPECT_FALSE(plot->IsBought());
    // The balance stays at 0 and must not go negative.
    EXPECT_EQ(player.inventory.GetAmount(100001), 0);
}

TEST_F(PlotTest, OnlyThePlotNamedByTheRecordPlacesABoughtBuilding) {
    Build(*producer, 2);
    int placed = 0;
    // Counts over all plots, so a building that also appeared on a second plot would be noticed;
    // looking at plot 2 alone would miss it.
    for (auto* plot : LevelManager::SlotComponents()) placed += plot->IsBuild() ? 1 : 0;
    EXPECT_EQ(placed, 1);
    EXPECT_TRUE(LevelManager::GetSlotCompoenent(2)->IsBuild());
}

TEST_F(PlotTest, APlotWhoseBuildingRecordIsGoneIsEmptyAndItsTapIsHarmless) {
    auto* record = player.levels.GetLevelSlotData(1);
    ASSERT_NE(record, nullptr);
    // An id that belongs to no building, next to a valid template, gives a record pointing at
    // something that is gone.
    record->buildingDataID = 987654321;
    record->buildingTemplateID = producer->id;
    auto* plot = LevelManager::GetSlotCompoenent(1);
    plot->Set();
    TapAt(plot->Position());
    game.Frames(2);
    // The dead reference is cleared to 0, which stands for an empty plot, and the plot offers the
    // choice of a building again.
    EXPECT_EQ(record->buildingDataID, 0u);
    EXPECT_FALSE(plot->IsBuild());
    EXPECT_TRUE(plot->gameObject().Find("Content/SelectBuilding")->ActiveSelf());
}

}  // namespace
}  // namespace archipel
