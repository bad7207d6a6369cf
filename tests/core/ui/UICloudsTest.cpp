/*
 * Drives the cloud overlay that covers the screen during a transition, frame by frame, and checks
 * cloud positions, caption and callbacks. SetUp loads a scene with one overlay, which makes itself
 * reachable through the static `UIClouds::instance`; the static Show and Hide act on that object.
 * Show moves the clouds from their targets to their authored positions, and Hide moves them back
 * and then switches the content off. The tests at the end work without the fixture: one has no
 * overlay at all, the other a faulty scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ui/UIClouds.h"
#include "core/ui/UIComponents.h"
#include "engine/Engine.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace u_i_clouds_test {

using nlohmann::json;

// Two clouds that cover the screen at x = -10 and x = 10 and wait off-screen at -100 and 100.
class Clouds : public ::testing::Test {
protected:
    // A binary fraction, so that durations such as 0.25 s are exactly 4 frames and the sums of
    // frame times carry no rounding error.
    static constexpr double kFrame = 1.0 / 16;

    // The component types are registered before loading because the scene names them by string. A
    // fatal failure here keeps the test body from running with a null `clouds`.
    void SetUp() override {
        RegisterUIComponents(engine.Factory());
        // Targets belong to clouds by index, so Left waits at -100 and Right at 100. The linear
        // eases let the expected positions be worked out by hand, and the content starts inactive,
        // as it is between transitions.
        json doc = {{"objects",
                     {{{"name", "Clouds"},
                       {"components",
                        {{{"type", "UIClouds"},
                          {"content", "Content"},
                          {"txtMiddleText", "Content/Caption"},
                          {"clouds", {"Content/Left", "Content/Right"}},
                          {"targets", {{-100, 0}, {100, 0}}},
                          {"easeIn", "Linear"},
                          {"easeOut", "Linear"}}}},
                       {"children",
                        {{{"name", "Content"},
                          {"active", false},
                          {"children",
                           {{{"name", "Left"}, {"position", {-10, 0}}},
                            {{"name", "Right"}, {"position", {10, 0}}},
                            {{"name", "Caption"}}}}}}}}}}};
        auto error = engine.LoadSceneFromDocument("Gameplay", doc, "clouds scene");
        ASSERT_FALSE(error.has_value()) << *error;
        clouds = UIClouds::instance;
        ASSERT_NE(clouds, nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Step(kFrame);
    }
    float X(const char* cloud) {
        return engine.FindObject(std::string("Clouds/Content/") + cloud)->transform().localPosition.x;
    }

    engine::Engine engine{testing::EngineOptionsForTest()};
    UIClouds* clouds = nullptr;
};

// The authored positions are captured on load even though the content is inactive; Show later
// needs them as its destination.
TEST_F(Clouds, TheCoveringPositionsAreTheAuthoredOnes) {
    EXPECT_EQ(clouds->positions, (std::vector<engine::Vec3>{{-10, 0, 0}, {10, 0, 0}}));
    EXPECT_FALSE(clouds->Visible());
    EXPECT_EQ(clouds->CurrentState(), UIClouds::State::Hidden);
}

TEST_F(Clouds, ShowCoversTheScreenAndCallsBackWhenTheLastCloudArrives) {
    int shown = 0;
    UIClouds::Show(
        0.25, [&] { ++shown; }, 0.0, "Searching for oponent...");
    EXPECT_TRUE(clouds->Visible());
    EXPECT_EQ(clouds->CaptionText(), "Searching for oponent...");
    EXPECT_FLOAT_EQ(X("Left"), -100.f);
    EXPECT_FLOAT_EQ(clouds->Coverage(), 0.f);
    Frames(2);
    // Two of four frames have passed: Right has gone half of the way from 100 to 10, which is 55.
    EXPECT_NEAR(X("Right"), 55.f, 1e-3);
    EXPECT_NEAR(clouds->Coverage(), 0.5f, 1e-5);
    Frames(1);
    EXPECT_EQ(shown, 0);
    Frames(1);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(clouds->Coverage(), 1.f);
    EXPECT_EQ(clouds->CurrentState(), UIClouds::State::Shown);
    // The caption grows after the arrival, in half the duration.
    EXPECT_FLOAT_EQ(clouds->CaptionScale(), 0.f);
    // Half of 0.25 s is two frames.
    Frames(2);
    EXPECT_FLOAT_EQ(clouds->CaptionScale(), 1.f);
    // Further frames must not fire the callback again.
    Frames(10);
    EXPECT_EQ(shown, 1);
}

// The clouds take 4 frames and the pause of 0.5 s another 8, so the callback is due on frame 12
// and not on frame 11. With the time scale at 0, this passes only if both parts run on unscaled
// time.
TEST_F(Clouds, APauseInTheMiddleDelaysTheCallbackInRealTime) {
    int shown = 0;
    engine.SetTimeScale(0);
    UIClouds::Show(
        0.25, [&] { ++shown; }, 0.5);
    Frames(4);  // arrived
    EXPECT_FLOAT_EQ(clouds->Coverage(), 1.f);
    Frames(7);
    EXPECT_EQ(shown, 0);
    Frames(1);
    EXPECT_EQ(shown, 1);
}

TEST_F(Clouds, HideUncoversAndCallsBackAfterItsDurationEvenWithTheGameStopped) {
    UIClouds::Show(0.25);
    // Four frames for the clouds and two for the caption, so the hide starts from a fully finished
    // show.
    Frames(6);
    engine.SetTimeScale(0);
    int hidden = 0;
    UIClouds::Hide(0.25, [&] { ++hidden; });
    EXPECT_EQ(clouds->CurrentState(), UIClouds::State::Hiding);
    Frames(2);
    EXPECT_NEAR(X("Left"), -55.f, 1e-3);
    // The content has to stay on until the clouds have left; switching it off earlier would cut
    // the movement short.
    EXPECT_TRUE(clouds->Visible());
    Frames(1);
    EXPECT_EQ(hidden, 0);
    Frames(1);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(clouds->Visible());
    EXPECT_FLOAT_EQ(X("Left"), -100.f);
    EXPECT_FLOAT_EQ(clouds->Coverage(), 0.f);
    EXPECT_FLOAT_EQ(clouds->CaptionScale(), 0.f);
    EXPECT_EQ(clouds->CurrentState(), UIClouds::State::Hidden);
}

TEST_F(Clouds, HideWithACustomEaseUsesIt) {
    UIClouds::Show(0.25);
    Frames(4);
    // The ease passed here replaces the scene's linear one. Halfway through, InQuad gives 0.5 *
    // 0.5 = 0.25, so Right is at 32.5 where linear would have it at 55.
    UIClouds::Hide(0.25, {}, engine::Ease::InQuad);
    Frames(2);
    EXPECT_NEAR(X("Right"), 10.f + 90.f * 0.25f, 1e-3);
}

// Interrupted halfway, Left is at -55 and jumps to -10 when the hide begins. The show's callback
// is lost for good, so a caller cannot count on it once another transition has started.
TEST_F(Clouds, ANewTransitionDropsTheCallbackOfTheUnfinishedOne) {
    int shown = 0, hidden = 0;
    UIClouds::Show(0.25, [&] { ++shown; });
    Frames(2);
    UIClouds::Hide(0.25, [&] { ++hidden; });
    EXPECT_FLOAT_EQ(X("Left"), -10.f) << "the hide starts from the covering positions";
    Frames(8);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(clouds->Visible());
}

// With no overlay in the scene there is nothing to wait for, so both callbacks run inside the
// calls, the 0.5 s pause is skipped and no frame is stepped. Code that continues in a callback
// therefore still continues.
TEST(CloudsWithoutOverlay, TransitionsCallBackAtOnce) {
    engine::Engine engine{testing::EngineOptionsForTest()};
    // The pointer is static, so this also fails if an overlay from an earlier test's engine is
    // still registered.
    ASSERT_EQ(UIClouds::instance, nullptr);
    int calls = 0;
    UIClouds::Show(
        0.25, [&] { ++calls; }, 0.5);
    UIClouds::Hide(0.25, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

// Two clouds with one target would leave the second without a place to wait. Loading reports this
// as an error that names the field.
TEST(CloudsAuthoring, EachCloudNeedsATarget) {
    engine::Engine engine{testing::EngineOptionsForTest()};
    RegisterUIComponents(engine.Factory());
    json doc = {
        {"objects",
         {{{"name", "Clouds"},
           {"components", {{{"type", "UIClouds"}, {"clouds", {"A", "B"}}, {"targets", {{0, 0}}}}}}}}}};
    auto error = engine.LoadSceneFromDocument("Bad", doc, "bad clouds");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("targets"), std::string::npos) << *error;
}

}  // namespace
}  // namespace archipel
