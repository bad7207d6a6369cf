/*
 * Builds real buildings in a running game and checks how they behave as time passes, when tapped,
 * sold or upgraded. A typical test sets figures of the fixture's producer or converter, calls
 * Build, moves the engine with Advance or Frames, and then reads the outcome. Two sides of one
 * building are compared: the record from GetGenerator, with its stock and its workers out, and the
 * scene side, with the slot, the component timers and the badge. Many waits end a little before or
 * after a cycle boundary, so that frame rounding does not decide the result.
 */
#include <gtest/gtest.h>

#include "core/app/Events.h"
#include "core/timers/Epoch.h"
#include "game/generators/UIClaimGenerator.h"
#include "tests/game/generators/ProductionFixture.h"

namespace archipel {
namespace generator_runtime_test {

using testing::ProductionFixture;

class GeneratorRuntimeTest : public ProductionFixture {};

TEST_F(GeneratorRuntimeTest, TwoSecondCycleHoldsTwelveAfterFourCyclesAndThenStops) {
    // Capacity stops new cycles but does not cut a batch short: at 9 of 10 the fourth cycle still
    // runs, and its 3 units bring the stock to 12.
    Figure(producer->ProductionTime, 2);
    Figure(producer->ProductionPerCycle, 3);
    Figure(producer->Capacity, 10);
    auto& slot = Build(*producer);
    auto& data = *slot.GetGenerator();
    int produced = 0;
    Subscription counting(Events::OnGeneratorProducedItem, [&](GeneratorComponent&) { ++produced; });

    // Cycles end at 2, 4 and 6 seconds, so 7.9 seconds give 3 * 3 = 9 units; the extra 0.3 passes
    // the 8 second mark and adds the fourth batch.
    game.Engine().Advance(7.9);
    EXPECT_EQ(data.producedAmount, 9);
    game.Engine().Advance(0.3);
    EXPECT_EQ(data.producedAmount, 12);
    EXPECT_TRUE(data.IsOverCapacity());
    game.Engine().Advance(10);
    EXPECT_EQ(data.producedAmount, 12);
    EXPECT_EQ(produced, 4);
    // The frozen cycle keeps its timer, and the building shows it is not working.
    EXPECT_FALSE(slot.IsWorking());
    EXPECT_TRUE(slot.Badge()->full);
}

TEST_F(GeneratorRuntimeTest, DispatchSendsOneWorkerPerIntervalUpToTheWorkerCount) {
    Figure(producer->Capacity, 1000);
    Figure(producer->ProductionTime, 1000);
    Figure(producer->WorkerCount, 2);
    Figure(producer->WorkerSentRate, 1);
    auto& slot = Build(*producer);
    auto& data = *slot.GetGenerator();
    data.producedAmount = 50;

    struct Step {
        double seconds;
        int out;
    } steps[] = {{0.9, 0}, {0.2, 1}, {1.0, 2}, {1.0, 2}, {2.0, 2}};
    // The clock stands at 0.9, 1.1, 2.1, 3.1 and 5.1 seconds. One worker leaves in each of the
    // first two intervals; then both are out and further intervals send nobody. A cycle takes 1000
    // seconds here, so dispatch alone changes the stock: 50 - 2 = 48.
    for (const auto& step : steps) {
        game.Engine().Advance(step.seconds);
        EXPECT_EQ(data.UsedWorkers, step.out) << "after " << step.seconds;
        EXPECT_EQ(static_cast<int>(Workers().size()), step.out);
    }
    EXPECT_EQ(data.producedAmount, 48);
    for (auto* worker : Workers()) {
        EXPECT_TRUE(worker->IsCarrying());
        EXPECT_EQ(worker->item.amount, 1);
        EXPECT_EQ(worker->item.itemID, producer->producedItem.id);
    }
}

TEST_F(GeneratorRuntimeTest, PausedBuildingNeitherProducesNorDispatchesAndShowsOnlyThePause) {
    Figure(producer->ProductionTime, 1);
    Figure(producer->WorkerCount, 3);
    auto& slot = Build(*producer);
    auto& data = *slot.GetGenerator();
    data.producedAmount = 2;
    player.generators.Pause(data.ID(), true);
    // Several one-second cycles fit into this wait, and two units lie ready with three workers
    // free, so unchanged numbers show that both production and dispatch stand still.
    game.Engine().Advance(5);
    EXPECT_EQ(data.producedAmount, 2);
    EXPECT_EQ(data.UsedWorkers, 0);
    auto* badge = slot.Badge();
    EXPECT_TRUE(badge->paused);
    EXPECT_FALSE(badge->noWorkers || badge->noResources || badge->readyToSend || badge->full);
    player.generators.Pause(data.ID(), false);
    game.Engine().Advance(1.5);
    EXPECT_GT(data.UsedWorkers, 0);
}

TEST_F(GeneratorRuntimeTest, ConverterWaitsForItsInputsAndResumesWhereItStood) {
    Figure(converter->ProductionTime, 4);
    auto& slot = Build(*converter);
    auto& data = *slot.GetGenerator();
    ASSERT_FALSE(converter->requiredItems.items.empty());
    const auto& input = converter->requiredItems.items.front();
    // The input half there: the cycle runs once it is complete.
    player.inventory.SetAmount(input.itemID, 0);
    for (const auto& other : converter->requiredItems.items)
        player.inventory.SetAmount(other.itemID, other.amount);
    // The loop above also refilled the first input, so it has to be emptied again; otherwise
    // nothing would be missing.
    player.inventory.SetAmount(input.itemID, 0);
    game.Engine().Advance(2);
    EXPECT_EQ(slot.Component()->timer, 0.f);
    EXPECT_TRUE(slot.Badge()->noResources);
    EXPECT_FALSE(slot.IsWorking());

    player.inventory.SetAmount(input.itemID, input.amount);
    game.Engine().Advance(2);
    const float stood = slot.Component()->timer;
    EXPECT_NEAR(stood, 2.f, 0.05f);
    EXPECT_TRUE(slot.IsWorking());
    EXPECT_FALSE(slot.Badge()->noResources);
    // The timer stood at about 2 of 4 seconds, so 2.2 more finish exactly one cycle.
    game.Engine().Advance(2.2);
    EXPECT_EQ(data.producedAmount, converter->ProductionPerCycle.startingValue);
    // The pulled inputs were used up by the cycle.
    EXPECT_TRUE(data.inventory.items.empty());
}

TEST_F(GeneratorRuntimeTest, MotivationCompletesATenSecondCycleInFive) {
    Figure(producer->ProductionTime, 10);
    auto& slot = Build(*producer);
    auto& data = *slot.GetGenerator();
    data.motivationEndTimestamp = static_cast<int32_t>(Epoch::Timestamp()) + 3600;
    // Motivation doubles the speed: 5.1 seconds count as about 10.2 of the 10 needed. Without it
    // the next 5.1 seconds fill about half a cycle, and the second unit takes another 5.1.
    game.Engine().Advance(5.1);
    EXPECT_EQ(data.producedAmount, 1);
    data.motivationEndTimestamp = 0;
    game.Engine().Advance(5.1);
    EXPECT_EQ(data.producedAmount, 1);
    game.Engine().Advance(5.1);
    EXPECT_EQ(data.producedAmount, 2);
}

TEST_F(GeneratorRuntimeTest, TapWithFiveReadyAndThreeFreeWorkersSendsThree) {
    Figure(producer->WorkerCount, 3);
    Figure(producer->WorkerSentRate, 1000);
    auto& slot = Build(*producer);
    auto& data = *slot.GetGenerator();
    data.producedAmount = 5;
    slot.Component()->sendTimer = -1000;  // no timed dispatch in between
    WindowID opened = WindowID::None;
    Subscription windows(Events::OnWindowOpen, [&](WindowID id) { opened = id; });
    // The smaller of 5 ready units and 3 free workers decides: 3 leave with one unit each and 2
    // units stay.
    TapAt(slot.LevelSlot()->Position());
    EXPECT_EQ(data.UsedWorkers, 3);
    EXPECT_EQ(data.producedAmount, 2);
    EXPECT_EQ(Workers().size(), 3u);
    game.Frames(2);
    EXPECT_EQ(opened, WindowID::None);

    // No free worker now: the tap opens the building window instead.
    TapAt(slot.LevelSlot()->Position());
    game.Frames(2);
    EXPECT_EQ(opened, WindowID::BuildingPopup);
    EXPECT_EQ(GeneratorSlot::WindowTarget(), &slot);
}

TEST_F(GeneratorRuntimeTest, BarrackNeverProducesAndCollectingAllSucceeds) {
    Figure(producer->WorkerCount, 1);
    auto& slot = Build(*producer);
    // The flag is set after Build, so the building is set up as a producer first, and it is
    // cleared at the end because the definition belongs to the fixture.
    producer->isBarrack = true;
    slot.GetGenerator()->producedAmount = 4;
    game.Engine().Advance(3);
    EXPECT_EQ(slot.Component()->timer, 0.f);
    // Collecting reports success although units are in stock and no worker leaves.
    EXPECT_TRUE(slot.TryCollectAll());
    EXPECT_EQ(slot.GetGenerator()->UsedWorkers, 0);
    producer->isBarrack = false;
}

TEST_F(GeneratorRuntimeTest, SellingRemovesTheBuildingObjectAndItsRegistrations) {
    auto& slot = Build(*producer);
    const uint64_t id = slot.DataID();
    EXPECT_EQ(player.generators.GetGeneratorSlot(id), &slot);
    EXPECT_NE(player.generators.GetComponent(id), nullptr);
    player.generators.Sell(id);
    game.Frames(1);
    EXPECT_EQ(player.generators.GetGeneratorSlot(id), nullptr);
    EXPECT_EQ(player.generators.GetComponent(id), nullptr);
    EXPECT_TRUE(player.generators.GetActiveGenerators().empty());
    auto* plot = LevelManager::GetSlotCompoenent(1);
    EXPECT_FALSE(plot->IsBuild());
    EXPECT_TRUE(plot->IsBought());
    // The plot offers a new building again.
    EXPECT_TRUE(plot->gameObject().Find("Content/SelectBuilding")->ActiveSelf());
}

TEST_F(GeneratorRuntimeTest, UpgradingProductionPerCycleSwitchesTheBuildingLook) {
    auto& slot = Build(*producer);
    producer->ProductionPerCycle.upgradePrice = Price(ConfigRef<ItemConfig>(100001), 1);
    EXPECT_EQ(slot.ShownElement(), 0);
    auto& data = *slot.GetGenerator();
    ASSERT_TRUE(data.UpgradeStat(data.ProductionPerCycle));
    EXPECT_EQ(slot.ShownElement(), 1);
    // Two more upgrades bring the figure to level 3, one past the last look at index 2.
    ASSERT_TRUE(data.UpgradeStat(data.ProductionPerCycle));
    ASSERT_TRUE(data.UpgradeStat(data.ProductionPerCycle));
    // Past the last variant the last one stays.
    EXPECT_EQ(slot.ShownElement(), 2);
}

}  // namespace
}  // namespace archipel
