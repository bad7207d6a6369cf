/*
 * Drives windows of a small test scene through the WindowManager and checks what an opening or
 * closing animation does to the event log, the open state, input and the active flag. A test opens
 * or closes a window, lets frames pass with Frames and reads the log with events.Take, which also
 * empties it, so an expectation covers just what happened since the previous Take. One frame is a
 * sixteenth of a second, so the 0.25 s animations end on the fourth. The tests on TweenedWindows
 * share one scene; the last two build their own, with linear easing, to check positions and sizes
 * midway.
 */
#include <gtest/gtest.h>

#include "core/ui/CanvasGroup.h"
#include "core/ui/WindowMoveTween.h"
#include "core/ui/WindowScaleTween.h"
#include "engine/TweenEngine.h"
#include "tests/core/ui/UITestScene.h"

namespace archipel {
namespace window_tween_test {

using namespace uitest;
using ID = WindowID;
using Lines = std::vector<std::string>;

// A popup and a panel that animate for 0.25 s (four frames) each way.
class TweenedWindows : public UISceneTest {
protected:
    // RewardPopup gets no tween on purpose: it gives the tests a window that opens and closes at
    // once, to set against the animated ones.
    void SetUp() override {
        manager = &Build(json::array({
            Window("MainContainer", "Widget", {}, true),
            With(Window("StackPopup", "Popup"), ScaleTween()),
            With(Window("ShopPanel", "Panel"), ScaleTween(0.25, 0.25, true)),
            Window("RewardPopup", "Popup"),
        }));
    }
    // Dereferences the tween without a check, so call it just for windows built with one here,
    // StackPopup and ShopPanel.
    WindowTween& TweenOf(ID id) { return *W(id).Tween(); }
    // Not owned; it points at the manager Build returned and is usable once SetUp has run.
    WindowManager* manager = nullptr;
};

TEST_F(TweenedWindows, AnAnimatedWindowAnnouncesItsOpeningAtTheStartAndAgainAtTheEnd) {
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    // Both events come from Open itself, before a frame has passed. The second "open" follows when
    // the animation ends, without another "changed".
    EXPECT_EQ(events.Take(), (Lines{"open:StackPopup", "changed:StackPopup"}));
    EXPECT_TRUE(manager->IsOpened(ID::StackPopup)) << "counted as open while it opens";
    EXPECT_FALSE(W(ID::StackPopup).Interactable());
    EXPECT_TRUE(TweenOf(ID::StackPopup).IsPlaying());

    // Three frames are 0.1875 s of 0.25 s, the last moment at which the window must still refuse
    // input. The fourth frame completes the animation and brings the second event.
    Frames(3);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_FALSE(W(ID::StackPopup).Interactable());
    Frames(1);
    EXPECT_EQ(events.Take(), (Lines{"open:StackPopup"}));
    EXPECT_TRUE(W(ID::StackPopup).Interactable());
    EXPECT_FALSE(TweenOf(ID::StackPopup).IsPlaying());
    // Compared exactly, not nearly: the animation has to finish on the full scale itself and leave
    // no rounding remainder behind.
    EXPECT_EQ(W(ID::StackPopup).transform().localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(W(ID::StackPopup).Group().alpha, 1.f);
    Frames(8);
    EXPECT_TRUE(events.Take().empty()) << "twice per opening, not more";
}

TEST_F(TweenedWindows, EveryOpeningAnnouncesTwiceAlsoWithCachedAnimations) {
    // Several rounds are needed because a reused animation could lose its end callback or fire it
    // twice only from the second run on; the count would then differ from 2.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(manager->Open(ID::ShopPanel)) << round;
        Frames(4);
        EXPECT_EQ(events.Count("open:ShopPanel"), 2) << round;
        manager->Close(ID::ShopPanel);
        // The closing has to run out before the next round, since Open is refused while a window
        // animates out.
        Frames(4);
        EXPECT_FALSE(W(ID::ShopPanel).gameObject().ActiveSelf()) << round;
        // Empties the log, so that the next round counts just its own events.
        events.Take();
    }
}

TEST_F(TweenedWindows, AnOpeningWindowRefusesAPlainCloseButNotAForcedOne) {
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    Frames(1);
    events.Take();
    // The second argument is the force flag. Without it an opening window ignores the request: no
    // event is sent and it still counts as open.
    manager->Close(ID::StackPopup, false);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_TRUE(manager->IsOpened(ID::StackPopup));

    // A forced close takes effect in the books at once: the events are sent, IsOpened turns false
    // and the popup background goes. Only the object itself stays active until the animation out
    // has ended.
    manager->Close(ID::StackPopup, true);
    EXPECT_EQ(events.Take(), (Lines{"closed:StackPopup", "changed:StackPopup"}));
    EXPECT_FALSE(manager->IsOpened(ID::StackPopup));
    EXPECT_TRUE(W(ID::StackPopup).gameObject().ActiveSelf()) << "visible while it animates out";
    EXPECT_FALSE(manager->IsPopupBGShown());
    Frames(4);
    EXPECT_FALSE(W(ID::StackPopup).gameObject().ActiveSelf());
    EXPECT_TRUE(events.Take().empty()) << "the interrupted opening never announces its end";
    EXPECT_FALSE(W(ID::StackPopup).Interactable());
}

TEST_F(TweenedWindows, AClosingWindowCannotReopenUntilItsAnimationEnds) {
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    Frames(4);
    manager->Close(ID::StackPopup);
    EXPECT_FALSE(W(ID::StackPopup).Interactable());
    // Open reports the refusal through its result. The window is already uncounted but still
    // active, the state between the close and the end of its animation.
    EXPECT_FALSE(manager->Open(ID::StackPopup));
    EXPECT_FALSE(manager->IsPopupBGShown()) << "a refused popup leaves the background alone";
    Frames(4);
    EXPECT_FALSE(W(ID::StackPopup).gameObject().ActiveSelf());
    EXPECT_EQ(W(ID::StackPopup).transform().localScale, (engine::Vec3{0, 0, 0}));
    // Once the object is inactive the same call succeeds, so the refusal lasts no longer than the
    // animation.
    EXPECT_TRUE(manager->Open(ID::StackPopup));
}

TEST_F(TweenedWindows, ClosingAClosingWindowAgainAnimatesItOutAgain) {
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    Frames(4);
    manager->Close(ID::StackPopup, true);
    Frames(2);
    // The second forced close starts the animation out afresh. Two frames have passed, and three
    // more make five, which is beyond the four of the first close, yet the window is still active;
    // it goes on the sixth, four frames after the second close.
    manager->Close(ID::StackPopup, true);
    EXPECT_TRUE(W(ID::StackPopup).gameObject().ActiveSelf()) << "still animating out";
    Frames(3);
    EXPECT_TRUE(W(ID::StackPopup).gameObject().ActiveSelf());
    Frames(1);
    EXPECT_FALSE(W(ID::StackPopup).gameObject().ActiveSelf());
}

TEST_F(TweenedWindows, AnimationsRunOnRealTimeWhenTheGameIsStopped) {
    // With a time scale of 0 game time stands still. An animation that ran on it would never end,
    // and the window would refuse input for good.
    engine.SetTimeScale(0);
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    Frames(4);
    EXPECT_TRUE(W(ID::StackPopup).Interactable());
}

TEST_F(TweenedWindows, AnAnimationKilledFromOutsideStillEndsTheOpening) {
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    Frames(1);
    events.Take();
    // No frame runs between the kill and the checks, so the end of the opening has to be handled
    // within KillAll. Otherwise the window would stay shut to input, as nothing else would finish
    // its opening.
    engine.Tweens().KillAll();
    EXPECT_FALSE(TweenOf(ID::StackPopup).IsPlaying());
    EXPECT_TRUE(W(ID::StackPopup).Interactable());
    EXPECT_EQ(events.Take(), (Lines{"open:StackPopup"}));
}

TEST_F(TweenedWindows, APanelOpeningOverAnOpeningPopupLeavesItWhileItAnimates) {
    // No frames pass between the three calls, so StackPopup is still animating when the panel
    // opens, while RewardPopup, which has no tween, is already fully open.
    ASSERT_TRUE(manager->Open(ID::StackPopup));
    ASSERT_TRUE(manager->Open(ID::RewardPopup));
    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    // The plain popup closes; the animating one refuses a plain close and stays.
    EXPECT_FALSE(manager->IsOpened(ID::RewardPopup));
    // The popup that stays still counts as open, which is why the background must remain as well.
    EXPECT_TRUE(manager->IsOpened(ID::StackPopup));
    EXPECT_TRUE(manager->IsPopupBGShown());
}

TEST_F(TweenedWindows, HidingWhileAWindowAnimatesInLeavesItShownButNotCounted) {
    ASSERT_TRUE(manager->Open(ID::ShopPanel));
    // Hiding takes the opening panel out of the opened list and the panel count, but its object
    // stays active, even after the animation has run its four frames. ShowUI then counts it again.
    manager->HideUI();
    EXPECT_TRUE(manager->GetOpenedWindows().empty());
    EXPECT_EQ(manager->OpenedPanelsCount(), 0);
    Frames(4);
    EXPECT_TRUE(W(ID::ShopPanel).gameObject().ActiveSelf());
    manager->ShowUI();
    EXPECT_TRUE(manager->IsOpened(ID::ShopPanel));
    EXPECT_EQ(manager->OpenedPanelsCount(), 1);
}

TEST_F(UISceneTest, TheScaleAnimationGrowsAndFadesInThenShrinksAndFadesOut) {
    // Linear easing makes the progress equal to the share of time passed, so the values midway can
    // be worked out by hand.
    auto& manager = Build(json::array({With(Window("StackPopup", "Popup"), {{"type", "WindowScaleTween"},
                                                                            {"durationIn", 0.5},
                                                                            {"durationOut", 0.25},
                                                                            {"easeIn", "Linear"},
                                                                            {"easeOut", "Linear"}})}));
    auto& window = W(ID::StackPopup);
    ASSERT_TRUE(manager.Open(ID::StackPopup));
    // Open puts the window at its start values itself, before a frame has run.
    EXPECT_EQ(window.transform().localScale, (engine::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(window.Group().alpha, 0.f);
    // Two frames are 0.125 s. Of the 0.5 s scaling that is a quarter, so the scale is 0.25, while
    // the fade lasts just 0.125 s and is already complete at alpha 1.
    Frames(2);  // a quarter of the way in; the fade takes a quarter of the time
    EXPECT_NEAR(window.transform().localScale.x, 0.25f, 1e-5);
    EXPECT_NEAR(window.Group().alpha, 1.f, 1e-5);
    Frames(6);
    EXPECT_TRUE(window.Interactable());
    manager.Close(ID::StackPopup);
    // Closing takes 0.25 s, so two frames are half of it and the scale has come down from 1 to
    // 0.5. The alpha is only required to lie strictly between its ends, which leaves the timing of
    // the fade out open.
    Frames(2);
    EXPECT_NEAR(window.transform().localScale.x, 0.5f, 1e-5);
    EXPECT_GT(window.Group().alpha, 0.f);
    EXPECT_LT(window.Group().alpha, 1.f);
    Frames(2);
    EXPECT_FALSE(window.gameObject().ActiveSelf());
}

TEST_F(UISceneTest, TheMoveAnimationSlidesBetweenTheAuthoredPositions) {
    // The window comes in along y and leaves along x, so mixing up the two pairs of positions
    // would show in the checks below.
    auto& manager = Build(json::array({With(Window("Quests", "Panel"), {{"type", "WindowMoveTween"},
                                                                        {"durationIn", 0.25},
                                                                        {"durationOut", 0.25},
                                                                        {"easeIn", "Linear"},
                                                                        {"easeOut", "Linear"},
                                                                        {"startPositionIn", {0, -400}},
                                                                        {"endPositionIn", {0, 0}},
                                                                        {"startPositionOut", {0, 0}},
                                                                        {"endPositionOut", {400, 0}}})}));
    auto& window = W(ID::Quests);
    ASSERT_TRUE(manager.Open(ID::Quests));
    EXPECT_EQ(window.transform().localPosition, (engine::Vec3{0, -400, 0}));
    // Half of 0.25 s has passed, so y has gone half the way from -400 to 0, which is -200.
    Frames(2);
    EXPECT_NEAR(window.transform().localPosition.y, -200.f, 1e-3);
    Frames(2);
    EXPECT_EQ(window.transform().localPosition, (engine::Vec3{0, 0, 0}));
    manager.Close(ID::Quests);
    Frames(4);
    // The window keeps its end position after it has been deactivated; it isn't put back to where
    // it was.
    EXPECT_EQ(window.transform().localPosition, (engine::Vec3{400, 0, 0}));
    EXPECT_FALSE(window.gameObject().ActiveSelf());
}

}  // namespace
}  // namespace archipel
