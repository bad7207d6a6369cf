/*
 * Runs tutorial steps one at a time against the real windows, building slots and camera, and
 * checks where the pointer is shown and when the step finishes. Each step works on the fixture's
 * own record, and its callback raises a counter. The pointer is one shared widget, so its options
 * are those of the last thing shown. Several steps reach their goal while a window is open and
 * complete only when it closes, so the order of opening, acting and closing matters in the tests.
 * Some tests also set static state, such as the required building kind, which is not part of the
 * fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/items/ItemAmount.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/camera/CameraController.h"
#include "game/generators/GeneratorSlot.h"
#include "game/levels/UIBuildingSelectionPopup.h"
#include "game/tutorial/BuyBuildingStep.h"
#include "game/tutorial/BuyLevelSlotStep.h"
#include "game/tutorial/SellResourcesFromStorageStep.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialWorld.h"
#include "game/tutorial/UITutorialVisualWidget.h"
#include "game/tutorial/UpgradeBuildingStep.h"
#include "tests/support/TestHost.h"

namespace archipel::tutorial_step_windows_test {

constexpr uint64_t kCoins = 100001;
constexpr uint64_t kWood = 110001;
constexpr uint64_t kStone = 110002;
constexpr uint64_t kLumberyard = 400001;
constexpr uint64_t kQuarry = 400002;

// The shipped game with the steps' windows: each test runs one step on its own record, counted as
// a running tutorial so that the pointer shows.
class TutorialStepWindows : public ::testing::Test {
protected:
    testing::TestGame game;
    TutorialData record;
    int completions = 0;

    TutorialStepWindows() { App::Player->tutorial.currentTutorial = &record; }
    // Runs before the members are destroyed. The record is destroyed before the game, being
    // declared after it, so without this the game would shut down with a pointer to a dead record.
    ~TutorialStepWindows() override {
        if (App::Player) App::Player->tutorial.currentTutorial = nullptr;
    }
    // The counter runs on over activations, so a test that activates a second step expects 2 after
    // it and not 1.
    void Activate(TutorialStep& step) {
        step.Activate(record, [this] { ++completions; });
    }
    static WindowManager& Windows() { return *WindowManager::Instance(); }
    // Returns the widget's own options by reference, so each call reads what the pointer shows at
    // that moment.
    static const DisplayOptions& Pointer() { return UITutorialVisualWidget::Instace()->Options(); }
    void Open(WindowID id) {
        // The frames after opening let the window and the step that watches it settle before a
        // test reads the pointer.
        ASSERT_TRUE(Windows().Open(id));
        game.Frames(30);
    }
    void Close(WindowID id) {
        Windows().Close(id, true);
        game.Frames(30);
    }
};

TEST_F(TutorialStepWindows, SellingCountsOnlyItsItemAndCompletesWhenTheStorageIsClosed) {
    App::Player->inventory.SetAmount(kWood, 15);
    App::Player->inventory.SetAmount(kStone, 5);
    SellResourcesFromStorageStep step;
    step.itemToSellConfig = ConfigRef<ItemConfig>(kWood);
    step.amountToSell = 10;
    Activate(step);
    EXPECT_EQ(Pointer().targetControl, "") << "no pointer while the storage is closed";
    Open(WindowID::StackPopup);
    EXPECT_EQ(Pointer().targetControl, "SellAll");
    EXPECT_EQ(Pointer().targetRow, std::to_string(kWood));
    App::Player->inventory.ExchangeItems({kStone, 5}, {kCoins, 5});
    EXPECT_DOUBLE_EQ(record.currentStepProgress, 0.0) << "another item does not count";
    // Two sales show that progress adds up: 6 is still short of 10, and 5 more make 11. The
    // surplus is kept and not cut down to the amount wanted.
    App::Player->inventory.ExchangeItems({kWood, 6}, {kCoins, 6});
    App::Player->inventory.ExchangeItems({kWood, 5}, {kCoins, 5});
    EXPECT_DOUBLE_EQ(record.currentStepProgress, 11.0);
    EXPECT_EQ(completions, 0) << "waits for the storage to close";
    EXPECT_EQ(Pointer().targetControl, "Close");
    Close(WindowID::StackPopup);
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialStepWindows, AnUpgradeStepCompletesAtOnceWhenReachedOrAfterTheUpgradesAndTheClose) {
    auto& generators = App::Player->generators;
    ASSERT_TRUE(generators.Buy(kLumberyard, 1, false));
    game.Frames(2);
    // The slot keeps only the ID of the building on it; the generator itself is looked up through
    // that ID.
    Generator* lumberyard = generators.GetData(App::Player->levels.GetLevelSlotData(1)->buildingDataID);
    ASSERT_NE(lumberyard, nullptr);
    // Set directly, so the target is already met when the step is activated and it completes
    // inside that call.
    lumberyard->ProductionTime.level = 2;
    UpgradeBuildingStep reached;
    reached.slotIndex = 1;
    reached.targetLevel = 2;
    Activate(reached);
    EXPECT_EQ(completions, 1) << "already at level 2";

    // Back to level 0, so the second step has two upgrades to wait for; the coins pay for them.
    lumberyard->ProductionTime.level = 0;
    App::Player->inventory.SetAmount(kCoins, 10000);
    UpgradeBuildingStep step;
    step.slotIndex = 1;
    step.targetLevel = 2;
    Activate(step);
    EXPECT_TRUE(Pointer().showHold) << "a hold on the building while its window is closed";
    GeneratorSlot* building = generators.GetGeneratorSlotByIndex(1);
    ASSERT_NE(building, nullptr);
    building->OpenBuildingWindow();
    game.Frames(30);
    ASSERT_TRUE(Windows().IsOpened(WindowID::BuildingPopup));
    EXPECT_EQ(Pointer().targetControl, "upgradeProductionTime");
    EXPECT_TRUE(Pointer().showProgress);
    UIWindow* popup = Windows().Get(WindowID::BuildingPopup);
    const WindowButton* capacity = popup->FindButton("upgradeCapacity");
    ASSERT_NE(capacity, nullptr);
    EXPECT_FALSE(popup->StateOf(*capacity).enabled) << "only the speed may be upgraded now";
    // Each pass raises the level by one, from 0 to 1 to 2, and raises the event so that its
    // listeners look at the new level.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(lumberyard->UpgradeStat(lumberyard->ProductionTime));
        Events::OnGeneratorChanged.Raise(*lumberyard);
    }
    EXPECT_EQ(completions, 1) << "waits for the window to close";
    EXPECT_EQ(Pointer().targetControl, "Close");
    Close(WindowID::BuildingPopup);
    EXPECT_EQ(completions, 2);
    // The limit on the other upgrades belongs to the running step. It has to go when the step
    // ends, or the player could no longer upgrade the capacity.
    EXPECT_TRUE(popup->StateOf(*popup->FindButton("upgradeCapacity")).enabled) << "released at the end";
}

TEST_F(TutorialStepWindows, WhileTheInitialTutorialRunsTheBuildingListOffersOnlyTheLatestBuildStepsKind) {
    TutorialManager::runTutorials = true;
    const TutorialConfig* initial = TutorialHelper::InitialTut();
    ASSERT_NE(initial, nullptr);
    // The flag, the record and the current tutorial are set by hand, so the list sees a running
    // initial tutorial without any step being played. The fixture's own record is replaced here,
    // and its destructor clears the pointer whichever one is set.
    TutorialData& initialRecord = App::Player->tutorial.datas.at(initial->id);
    initialRecord.isCompleted = false;
    App::Player->tutorial.currentTutorial = &initialRecord;
    App::Player->inventory.SetAmount(kCoins, 10000);
    BuyBuildingStep::REQUIRED_CONFIG = kQuarry;
    UIBuildingList list;
    UIBuildingSelectionPopup::selectedSlotIndex = 1;
    // The list fills for the plot being built on; without a current plot it lists nothing.
    list.showOnlyUnlocked = false;
    list.Fill();
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].config->id, kQuarry);
    App::Player->tutorial.currentTutorial = nullptr;
    // The required kind is still the quarry, so the longer list comes from the missing current
    // tutorial alone. The entries change only when the list is filled again.
    list.Fill();
    EXPECT_GT(list.entries.size(), 1u) << "every kind once no tutorial runs";
    // The required kind is static and would otherwise carry over into later tests.
    BuyBuildingStep::REQUIRED_CONFIG = 0;
}

TEST_F(TutorialStepWindows, APointerWithARequiredWindowShowsWhileItIsOpenAndOnTheBareIslandOnlyIfAsked) {
    auto* widget = UITutorialVisualWidget::Instace();
    ASSERT_NE(widget, nullptr);
    // With false the tap shows only while the required window is open; with true it shows before,
    // during and after.
    for (bool bare : {false, true}) {
        SCOPED_TRACE(bare ? "also on the bare island" : "only with the window");
        DisplayOptions options;
        options.showTap = true;
        options.space = PositionSpace::Screen;
        options.requiredWindow = WindowID::StackPopup;
        options.showOnlyIfNoPopupsAndPanelsAreOpened = bare;
        UITutorialVisualWidget::Show(options);
        game.Frames(1);
        EXPECT_EQ(widget->TapVisible(), bare);
        Open(WindowID::StackPopup);
        // A second window on top tests that the required window decides alone, although the option
        // about open popups is set in one of the two cases.
        Open(WindowID::BuildingSelectionPopup);
        EXPECT_TRUE(widget->TapVisible()) << "the required window is open, whatever else is";
        Close(WindowID::BuildingSelectionPopup);
        Close(WindowID::StackPopup);
        EXPECT_EQ(widget->TapVisible(), bare);
    }
}

TEST_F(TutorialStepWindows, AWorldPointerFollowsItsTarget) {
    auto* widget = UITutorialVisualWidget::Instace();
    ASSERT_NE(widget, nullptr);
    engine::GameObject* slot = game.Engine().FindObject("HomeIsland/Slots/Slot 3");
    ASSERT_NE(slot, nullptr);
    DisplayOptions options;
    options.showTap = true;
    options.showOnlyIfNoPopupsAndPanelsAreOpened = true;
    options.customPositionTarget = slot;
    UITutorialVisualWidget::Show(options);
    // A copy and not a reference, so it keeps the old position when the slot is moved below.
    const engine::Vec3 before = widget->GetPosition();
    EXPECT_EQ(before, slot->transform().Position());
    slot->transform().SetPosition(before + engine::Vec3(5.f, 0.f, 0.f));
    // The pointer catches up with a moved target when a frame runs, not at the moment of the move.
    game.Frames(1);
    EXPECT_EQ(widget->GetPosition(), slot->transform().Position());
    EXPECT_TRUE(widget->TapVisible());
}

TEST_F(TutorialStepWindows, AStepWithAZoomMovesTheCameraToItsPlot) {
    ASSERT_NE(GM::Camera, nullptr);
    engine::GameObject* slot = TutorialWorld::SlotObject(5);
    ASSERT_NE(slot, nullptr);
    BuyLevelSlotStep step;
    step.slotIndex = 5;
    step.zoomIn = 30.f;
    Activate(step);
    // Enough frames for the camera's move to end. Only x and z are compared, since the test is
    // about which plot the camera looks at and not about height.
    game.Frames(90);
    const engine::Vec3 pivot = GM::Camera->PivotPosition();
    EXPECT_NEAR(pivot.x, slot->transform().Position().x, 0.01);
    EXPECT_NEAR(pivot.z, slot->transform().Position().z, 0.01);
    // The plot is never bought, so the step is ended by hand before the local object goes out of
    // scope.
    step.Complete(false);
}

TEST_F(TutorialStepWindows, ABuildStepWhoseKindTheListDoesNotOfferIsSkippedInsteadOfWaiting) {
    constexpr uint64_t kFishingHut = 400004;  // waits for its research
    BuyBuildingStep step;
    step.generatorConfig = ConfigRef<GeneratorConfig>(kFishingHut);
    step.slotIndex = 1;
    Activate(step);
    // Activation alone does not give the step up. It finds that its kind is not on offer when the
    // building list opens, and completes then, so the tutorial cannot get stuck on it.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Pointer().targetName, "slot 1");
    ASSERT_TRUE(game.Engine().FindObject("HomeIsland/Slots/Slot 1"));
    UIBuildingSelectionPopup::selectedSlotIndex = 1;
    Open(WindowID::BuildingSelectionPopup);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(step.IsRunning());
}

}  // namespace archipel::tutorial_step_windows_test
