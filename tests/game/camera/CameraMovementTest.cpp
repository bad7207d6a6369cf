/*
 * Tests the camera rig as a whole: the follow towards the orbit point, pan and pinch with their
 * limits, guided moves that lock the gestures, zoom animations and shaking. Tests act through the
 * movement, the gesture components or the shaker, let engine time pass and then read transforms,
 * the view and the enabled flags. Step feeds one frame of a chosen length, while Run covers a
 * longer span.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "core/app/Events.h"
#include "tests/game/camera/CameraFixture.h"

namespace archipel::camera_test {
namespace camera_movement_test {

class CameraMovementTest : public CameraFixture {
protected:
    // GesturesOn and GesturesOff are not each other's negation: with just one gesture enabled both
    // return false, so a half-switched pair fails whichever state a test expects.
    bool GesturesOn() { return Move().enabled() && Zoom().enabled(); }
    bool GesturesOff() { return !Move().enabled() && !Zoom().enabled(); }
};

void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- following

TEST_F(CameraMovementTest, TheCameraClosesOnItsOrbitPointAtMoveSpeed) {
    const engine::Vec3 pivot = Pivot().transform().Position();
    // The side angle (0, 1, -1) has length sqrt(2), so at distance 100 each component is 100 /
    // 1.414, about 70.7: the mount aims 70.7 above the pivot and 70.7 behind it.
    const float side = 100.f / std::sqrt(2.f);
    const engine::Vec3 desired = pivot + engine::Vec3{0.f, side, -side};
    const engine::Vec3 start = Mount().transform().Position();

    engine.Step(0.05);  // 0.05 s x 10: half the way
    ExpectNear(Mount().transform().Position(), engine::Vec3::Lerp(start, desired, 0.5f));
    // The view looks back along that offset: (0, 1, -1) reversed and normalised is (0, -0.707,
    // 0.707).
    ExpectNear(View().lookDirection, {0.f, -std::sqrt(0.5f), std::sqrt(0.5f)}, 1e-5f);
    EXPECT_EQ(View().orthographicSize, Zoom().Zoom());

    engine.Step(0.5);  // a long frame goes all the way, never past it
    ExpectNear(Mount().transform().Position(), desired);
}

TEST_F(CameraMovementTest, TheOrthographicSizeFollowsTheZoomGesture) {
    // Pinch divides the size by its factor: 60 / 2 = 30, inside the limits of 20 and 100. The step
    // then lets the view take the new size over.
    EXPECT_TRUE(Zoom().Pinch(2.f));
    engine.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(View().orthographicSize, 30.f);
}

TEST_F(CameraMovementTest, AFrameWithoutGameTimeDoesNotMoveTheCamera) {
    const engine::Vec3 start = Mount().transform().Position();
    // The follow has to use scaled time: an unscaled 0.1 s x 10 would be a factor of 1 and put the
    // mount right on its orbit point.
    engine.SetTimeScale(0);
    engine.Step(0.1);
    EXPECT_EQ(Mount().transform().Position(), start);
}

// --- the gestures

TEST_F(CameraMovementTest, SetSwitchesBothGesturesAndBlockedInputFollowsIt) {
    movement->Set(false);
    EXPECT_FALSE(movement->IsEnabled());
    EXPECT_TRUE(GesturesOff());
    const engine::Vec3 pivot = Pivot().transform().Position();
    // A disabled gesture also refuses direct calls, and the false tells the caller that nothing
    // was applied.
    EXPECT_FALSE(Move().Pan(5.f, 5.f));
    EXPECT_FALSE(Zoom().Pinch(2.f));
    EXPECT_EQ(Pivot().transform().Position(), pivot);

    // The event overrides a manual Set: unblocked input turns the gestures on although Set(false)
    // had switched them off.
    Events::OnInputBlocked.Raise(false);
    EXPECT_TRUE(movement->IsEnabled());
    EXPECT_TRUE(GesturesOn());
    Events::OnInputBlocked.Raise(true);
    EXPECT_TRUE(GesturesOff());

    // A disabled mover no longer follows the input gate.
    movement->SetEnabled(false);
    Events::OnInputBlocked.Raise(false);
    EXPECT_TRUE(GesturesOff());
}

TEST_F(CameraMovementTest, GesturesMoveAndZoomWithinTheirLimits) {
    const engine::Vec3 pivot = Pivot().transform().Position();
    // Pan works on the ground plane: its second argument goes to z and the height stays.
    EXPECT_TRUE(Move().Pan(3.f, -2.f));
    EXPECT_EQ(Pivot().transform().Position(), (pivot + engine::Vec3{3.f, 0.f, -2.f}));
    Move().useBounds = true;
    Move().boundsMin = {-10.f, 0.f, -10.f};
    Move().boundsMax = {10.f, 0.f, 10.f};
    // However far the pan goes, x and z stop at the bounds. The bounds' y of 0 is not applied, so
    // the pivot keeps its height.
    Move().Pan(100.f, -100.f);
    EXPECT_EQ(Pivot().transform().Position(), (engine::Vec3{10.f, pivot.y, -10.f}));

    // 60 / 10 = 6 stops at the minimum of 20, and the large ZoomBy stops at the maximum of 100. A
    // clamped gesture still returns true, while a factor of 0 or a NaN is refused and the zoom
    // kept.
    EXPECT_TRUE(Zoom().Pinch(10.f));
    EXPECT_EQ(Zoom().Zoom(), 20.f);
    EXPECT_TRUE(Zoom().ZoomBy(500.f));
    EXPECT_EQ(Zoom().Zoom(), 100.f);
    EXPECT_FALSE(Zoom().Pinch(0.f));
    EXPECT_FALSE(Zoom().ZoomBy(NAN));
    EXPECT_EQ(Zoom().Zoom(), 100.f);
    Zoom().SetZoom(120.f);  // the game itself may go beyond the limits
    EXPECT_EQ(Zoom().Zoom(), 120.f);
}

// --- guided moves

TEST_F(CameraMovementTest, ATeleportMovesThePivotWithTheGesturesOffAndGivesThemBack) {
    int completed = 0;
    movement->Teleport({20.f, 50.f, 30.f}, 1.0, 0.f, [&] {
        EXPECT_TRUE(GesturesOn());  // restored before the caller hears of it
        ++completed;
    });
    EXPECT_TRUE(GesturesOff());
    EXPECT_EQ(movement->TeleportsRunning(), 1);
    Run(0.5);
    EXPECT_TRUE(GesturesOff());
    EXPECT_EQ(completed, 0);
    // Together 1.1 s have passed, a little more than the move's one second, so the check does not
    // depend on where the last frame falls.
    Run(0.6);
    EXPECT_EQ(completed, 1);
    // The target's height of 50 is ignored: the pivot keeps the 2 it has from the rig's position.
    EXPECT_EQ(Pivot().transform().Position(), (engine::Vec3{20.f, 2.f, 30.f}));
    EXPECT_TRUE(GesturesOn());
    EXPECT_EQ(movement->TeleportsRunning(), 0);
}

// The pivot still travels while input is blocked, but the end of the move restores the state it
// found instead of simply switching the gestures on.
TEST_F(CameraMovementTest, AGuidedMoveWhileInputIsBlockedLeavesTheGesturesOff) {
    Events::OnInputBlocked.Raise(true);
    movement->Teleport({20.f, 0.f, 30.f}, 0.5);
    Run(0.6);
    EXPECT_EQ(Pivot().transform().Position(), (engine::Vec3{20.f, 2.f, 30.f}));
    EXPECT_TRUE(GesturesOff());
    EXPECT_FALSE(movement->IsEnabled());
}

// Two teleports that overlap: secondAt has to be smaller than first, so that both are running once
// the second has started.
struct OverlapCase {
    const char* name;
    double first;     // seconds
    double secondAt;  // when the second starts
    double second;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside OverlapCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlappingTeleports : public CameraMovementTest, public ::testing::WithParamInterface<OverlapCase> {};

// The second move starts with the gestures already off, so the state given back has to be the one
// from before the first move.
TEST_P(OverlappingTeleports, GiveTheGesturesBackOnlyWhenTheLastEnds) {
    const OverlapCase& c = GetParam();
    int completed = 0;
    movement->Teleport({10.f, 0.f, 0.f}, c.first, 0.f, [&] { ++completed; });
    Run(c.secondAt);
    movement->Teleport({-10.f, 0.f, 5.f}, c.second, 0.f, [&] { ++completed; });
    EXPECT_EQ(movement->TeleportsRunning(), 2);

    const double firstEnd = c.first, secondEnd = c.secondAt + c.second;
    const double lastEnd = std::max(firstEnd, secondEnd);
    // Stops 0.1 s after the earlier end, less the time already run. SecondEndsLast ends at 1.0 and
    // 1.5, so it runs 0.6 s up to 1.1; SecondEndsFirst ends at 2.0 and 0.7, so it runs 0.6 s up to
    // 0.8.
    Run(std::min(firstEnd, secondEnd) + 0.1 - c.secondAt);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(GesturesOff()) << "one guided move is still running";
    Run(lastEnd - std::min(firstEnd, secondEnd));
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(GesturesOn()) << "the state before the first move is back";
    EXPECT_TRUE(movement->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlappingTeleports,
                         ::testing::Values(OverlapCase{"SecondEndsLast", 1.0, 0.5, 1.0},
                                           OverlapCase{"SecondEndsFirst", 2.0, 0.2, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraMovementTest, ATeleportWithAZoomAnimatesItAndLocksThePinchMeanwhile) {
    movement->Teleport({0.f, 0.f, 0.f}, 1.0, 90.f);
    EXPECT_TRUE(Zoom().isAnimating);
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 60.f);  // from the current zoom
    Run(0.5);
    EXPECT_GT(Zoom().Zoom(), 60.f);
    EXPECT_LT(Zoom().Zoom(), 90.f);
    Run(0.6);
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 90.f);
    EXPECT_FALSE(Zoom().isAnimating);
    EXPECT_TRUE(Zoom().Pinch(1.5f));
}

TEST_F(CameraMovementTest, ANewZoomCompletesTheRunningOneAndKeepsTheMarkUntilItEnds) {
    int firstDone = 0, secondDone = 0;
    movement->ZoomFromDistance(2.0, 120.f, 60.f, engine::Ease::Linear, [&] { ++firstDone; });
    Run(0.5);
    // The first zoom is at about 105 on its way from 120 to 60. This call completes it, callback
    // included, and jumps to the new start of 40; the mark has to survive that completion.
    movement->ZoomFromDistance(1.0, 40.f, 80.f, engine::Ease::Linear, [&] { ++secondDone; });
    EXPECT_EQ(firstDone, 1);
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 40.f);
    EXPECT_TRUE(Zoom().isAnimating);
    Run(0.5);
    EXPECT_TRUE(Zoom().isAnimating);
    // Half of the linear second from 40 to 80 gives 60; the tolerance of 2 is worth 0.05 s at that
    // speed.
    EXPECT_NEAR(Zoom().Zoom(), 60.f, 2.f);
    Run(0.6);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 80.f);
    EXPECT_FALSE(Zoom().isAnimating);
}

TEST_F(CameraMovementTest, AZoomStartedWhenTheLastEndsKeepsItsMark) {
    // The second zoom starts inside the first one's completion callback. If the first cleared
    // isAnimating after its callback, it would wipe the mark the second has just set.
    movement->ZoomFromDistance(0.2, 30.f, 50.f, engine::Ease::Linear,
                               [&] { movement->ZoomFromDistance(0.5, 50.f, 70.f, engine::Ease::Linear); });
    Run(0.3);
    EXPECT_TRUE(Zoom().isAnimating);
    Run(0.5);
    EXPECT_FALSE(Zoom().isAnimating);
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 70.f);
}

TEST_F(CameraMovementTest, ATeleportWithoutAPivotCompletesAtOnce) {
    // With no pivot there is nothing to move, so the callback runs within the call and a caller
    // waiting for it is not left hanging.
    movement->targetObj.Reset();
    int completed = 0;
    movement->Teleport({1.f, 1.f, 1.f}, 1.0, 0.f, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(GesturesOn());
}

// --- shaking

TEST_F(CameraMovementTest, AShakeMovesTheCameraAndEndsWhereItRests) {
    auto* shaker = controller->Shaker();
    ASSERT_NE(shaker, nullptr);
    // The shake displaces the camera inside its mount while the follow moves the mount, so the
    // rest position is a local one.
    const engine::Vec3 rest = MainCameraObject().transform().localPosition;
    shaker->Shake(0.5, 2.f);
    Run(0.1);
    EXPECT_NE(MainCameraObject().transform().localPosition, rest);
    Run(0.5);
    EXPECT_EQ(MainCameraObject().transform().localPosition, rest);
}

TEST_F(CameraMovementTest, AShakeDuringAShakeCompletesTheRunningOneFirst) {
    auto* shaker = controller->Shaker();
    const engine::Vec3 rest = MainCameraObject().transform().localPosition;
    shaker->Shake(1.0, 3.f);
    Run(0.3);
    ASSERT_NE(MainCameraObject().transform().localPosition, rest);
    // The camera has to be back at rest before the second shake begins, or that shake could take a
    // displaced position as its rest and leave the camera there.
    shaker->Shake(0.5, 1.f);
    EXPECT_EQ(MainCameraObject().transform().localPosition, rest);  // the first has completed
    Run(0.1);
    EXPECT_NE(MainCameraObject().transform().localPosition, rest);
    Run(0.5);
    EXPECT_EQ(MainCameraObject().transform().localPosition, rest);
}

}  // namespace
}  // namespace archipel::camera_test
