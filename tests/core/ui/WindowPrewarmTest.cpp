/*
 * Tests the prewarm routine, which opens windows one after another for a frame each, and then
 * walks through the windows of the shipped game. The routine sets a flag on the manager while it
 * runs, and during that time a panel leaves open popups alone. The tests step it frame by frame,
 * set the flag by hand, and stop the routine halfway. The last test loads the whole game, checks
 * that the window ids are unique, and opens and closes the windows without requirements.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/ui/UIClouds.h"
#include "tests/core/ui/UITestScene.h"

namespace archipel {
namespace window_prewarm_test {

using namespace uitest;
using ID = WindowID;
using Lines = std::vector<std::string>;

TEST_F(UISceneTest, PrewarmOpensEachWindowForOneFrameWithoutClosingOthers) {
    auto& manager = Build(json::array({
        Window("MainContainer", "Widget", {}, true),
        Window("ShopPanel", "Panel"),
        Window("StackPopup", "Popup"),
        Window("Settings", "Popup", {{"usePrewarm", false}}),
        Window("ResearchTreePanel", "Panel"),
    }));
    // The routine runs up to its first wait inside StartRoutine, so the flag is set before a frame
    // has passed.
    auto routine = manager.StartRoutine(manager.Prewarm());
    // Its first step opens the first window (already open) and waits.
    EXPECT_TRUE(manager.isDuringPrewarm);
    EXPECT_EQ(events.Take(), Lines{});
    Frames(1);  // MainContainer stays; ShopPanel opens
    EXPECT_EQ(events.Take(), (Lines{"open:ShopPanel", "changed:ShopPanel"}));
    Frames(1);  // ShopPanel closes, StackPopup opens
    EXPECT_EQ(events.Take(),
              (Lines{"closed:ShopPanel", "changed:ShopPanel", "open:StackPopup", "changed:StackPopup"}));
    Frames(1);  // Settings is skipped; the second panel opens and leaves the popup alone
    EXPECT_EQ(events.Take(), (Lines{"closed:StackPopup", "changed:StackPopup", "open:ResearchTreePanel",
                                    "changed:ResearchTreePanel"}));
    // One more frame is needed to close the last window, after which the routine ends and clears
    // its flag.
    Frames(1);
    EXPECT_EQ(events.Take(), (Lines{"closed:ResearchTreePanel", "changed:ResearchTreePanel"}));
    EXPECT_FALSE(manager.isDuringPrewarm);
    EXPECT_FALSE(engine.Routines().IsRunning(routine));
    // MainContainer was open before the prewarm, so the routine must not close it as it does the
    // windows it opened itself.
    EXPECT_EQ(manager.GetOpenedWindows(), (std::vector<ID>{ID::MainContainer}));
    EXPECT_EQ(manager.OpenedPanelsCount(), 0);
    EXPECT_FALSE(manager.IsPopupBGShown());
}

TEST_F(UISceneTest, DuringPrewarmAPanelDoesNotCloseAnOpenPopup) {
    auto& manager = Build(json::array({Window("ShopPanel", "Panel", {{"usePrewarm", true}}),
                                       Window("StackPopup", "Popup", {{"usePrewarm", false}}, true)}));
    // Set by hand to test the rule without the routine. With the flag off, opening the panel would
    // close the popup.
    manager.isDuringPrewarm = true;
    ASSERT_TRUE(manager.Open(ID::ShopPanel));
    EXPECT_TRUE(manager.IsOpened(ID::StackPopup));
    manager.isDuringPrewarm = false;
}

TEST_F(UISceneTest, AStoppedPrewarmDoesNotLeaveTheFlagSet) {
    auto& manager = Build(json::array({Window("ShopPanel", "Panel"), Window("StackPopup", "Popup")}));
    auto routine = manager.StartRoutine(manager.Prewarm());
    EXPECT_TRUE(manager.isDuringPrewarm);
    // The routine is stopped before it gets to its end, so stopping must clear the flag as well.
    // If it stayed set, later panels would go on leaving popups open.
    manager.StopRoutine(routine);
    EXPECT_FALSE(manager.isDuringPrewarm);
}

// The interface of the shipped game: every window registers, ids are unique, and each opens and
// closes cleanly by the rules.
TEST(ShippedWindows, EveryWindowRegistersOnceAndOpensAndCloses) {
    testing::TestGame game;
    auto* manager = WindowManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->popupBG.Get(), nullptr);
    ASSERT_NE(manager->mainCanvas.Get(), nullptr);
    ASSERT_NE(UIClouds::instance, nullptr);

    std::set<ID> ids;
    for (auto* window : manager->windows) {
        EXPECT_NE(window->id, ID::None) << window->gameObject().Name();
        // A second window with the same id makes insert report false.
        EXPECT_TRUE(ids.insert(window->id).second) << "twice: " << window->DisplayName();
        EXPECT_EQ(window->gameObject().Name(), window->DisplayName())
            << "objects are named after their window";
    }
    // A set holds an id at most once, so this checks that the window is there at all; duplicates
    // were caught above.
    for (ID named :
         {ID::MainContainer, ID::BottomMenuCollection, ID::TopMenuCollection, ID::LeftMenuCollection,
          ID::RightMenuCollection, ID::WorldmapContainer, ID::ArenaContainer, ID::RewardPopup,
          ID::LanguagePopup, ID::PlayerAvatarWidget, ID::BuildingSelectionPopup, ID::NotEnoughPopup,
          ID::ConfirmPopup, ID::BuildingPopup, ID::UIMissingUnits, ID::StackPopup, ID::Expeditions})
        EXPECT_EQ(ids.count(named), 1u) << WindowIDText(named);

    // Walks over a copy of the list, so the loop does not depend on the manager's own list while
    // windows open and close.
    for (auto* window : std::vector<UIWindow*>(manager->windows)) {
        const ID id = window->id;
        // A window with requirements may rightly refuse to open, so it is left out.
        if (!WindowRequirements::IsEmpty(window->openRequirements)) continue;
        // Windows that are open from the start are not opened again, since Open would return false
        // for them.
        if (!manager->IsOpened(id)) {
            EXPECT_TRUE(manager->Open(id)) << WindowIDText(id);
        }
        // Gives changes that take several frames time to finish before the state is checked; the
        // waits after closing do the same.
        game.Frames(30);
        // Windows about one building close again when there is none to show.
        if (id == ID::BuildingPopup || id == ID::NewBuildingInfoPopup) {
            EXPECT_FALSE(manager->IsOpened(id)) << WindowIDText(id);
            continue;
        }
        EXPECT_TRUE(window->Interactable()) << WindowIDText(id);
        manager->Close(id, true);
        game.Frames(30);
        EXPECT_FALSE(window->gameObject().ActiveSelf()) << WindowIDText(id);
        EXPECT_FALSE(manager->IsOpened(id)) << WindowIDText(id);
        // Closing may have brought back the windows on the restore list. They are closed too, so
        // that they do not stay open for the next round or count as open panels at the end.
        manager->CloseWindows(window->windowsToRestoreIfClosed);
        game.Frames(30);
    }
    // After all the rounds nothing may be left over: one panel counted twice or a background not
    // hidden would show here.
    EXPECT_EQ(manager->OpenedPanelsCount(), 0);
    EXPECT_FALSE(manager->IsPopupBGShown());
}

}  // namespace
}  // namespace archipel
