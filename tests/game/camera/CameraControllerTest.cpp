/*
 * Tests the camera controller on a camera rig in a test engine, together with the windows, sounds
 * and clouds it works with. Full-screen windows switch the view's culling mask to the interface
 * only, and closing the last one brings the world back. Guided moves and intros start at once,
 * then progress as Run lets time pass, and most of them report through a callback that the tests
 * count. The rest covers the render scaler, the registration of the components and the refusal of
 * bad authored fields. Scenes are built from small JSON documents, so component types must be
 * registered before a scene is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/Events.h"
#include "core/audio/AudioEntry.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioModule.h"
#include "core/audio/AudioWrapper.h"
#include "core/audio/RecordingAudioBackend.h"
#include "core/configs/MasterConfig.h"
#include "core/ui/UIClouds.h"
#include "core/ui/UIComponents.h"
#include "core/ui/WindowID.h"
#include "core/ui/WindowManager.h"
#include "game/camera/CameraScaler.h"
#include "tests/game/camera/CameraFixture.h"

namespace archipel::camera_test {
namespace camera_controller_test {

class CameraControllerTest : public CameraFixture {
protected:
    // The current configuration may point at the registry member, which is destroyed right after
    // this body, so the global pointer is cleared first.
    ~CameraControllerTest() override { MasterConfig::SetCurrent(nullptr); }
    MasterConfig registry;
};

TEST_F(CameraControllerTest, RegistersItselfAndExposesItsParts) {
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(GM::Camera, controller);
    EXPECT_EQ(controller->Movement(), movement);
    EXPECT_EQ(controller->Shaker(), rig->GetComponent<CameraShake>());
    EXPECT_EQ(controller->CameraMove(), &Move());
    EXPECT_EQ(controller->CameraZoom(), &Zoom());
    EXPECT_EQ(controller->MainCamera(), &View());
    EXPECT_EQ(controller->StartPosition(), (engine::Vec3{1.f, 2.f, 3.f}));
    EXPECT_EQ(controller->DefaultMask(), kDefaultMask);

    // The global reference is checked after the flush, once the destruction has been carried out,
    // so the controller has to clear it by itself.
    engine.Destroy(*rig);
    engine.FlushDestroyed();
    EXPECT_EQ(GM::Camera, nullptr);
}

// --- windows

// The interface scene: a window manager with two full-screen panels and a popup.
nlohmann::json WindowsScene() {
    auto window = [](const char* id, const char* type) {
        return nlohmann::json{{"name", id},
                              {"active", false},
                              {"components", {{{"type", "UIWindow"}, {"windowType", type}, {"id", id}}}}};
    };
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}, {{"type", "CanvasGroup"}}}},
               {"children",
                {{{"name", "WindowManager"},
                  {"components",
                   {{{"type", "WindowManager"},
                     {"parent", "Canvas"},
                     {"canvasGroup", "Canvas"},
                     {"mainCanvas", "Canvas"},
                     {"popupBG", "Canvas/PopupBG"}}}}},
                 {{"name", "PopupBG"}, {"active", false}, {"components", {{{"type", "Button"}}}}},
                 window("ShopPanel", "Panel"),
                 window("PortPanel", "Panel"),
                 window("RewardPopup", "Popup")}}}}}};
}

class CameraWithWindows : public CameraControllerTest {
protected:
    CameraWithWindows() {
        // The loader creates components by type name through the factory, so the interface types
        // must be known before the scene is loaded.
        RegisterUIComponents(engine.Factory());
        auto error = engine.LoadSceneFromDocument("UI", WindowsScene(), "windows scene");
        // The message is only evaluated when the check fails, so an empty error is never
        // dereferenced. A fatal ASSERT cannot be used in a constructor, which is why the test
        // checks the window manager pointer again.
        EXPECT_FALSE(error.has_value()) << *error;
        windows = WindowManager::Instance();
    }
    WindowManager* windows = nullptr;
};

TEST_F(CameraWithWindows, AFullScreenWindowHidesTheWorldUntilTheLastOneCloses) {
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(windows->Open(WindowID::RewardPopup));
    EXPECT_EQ(View().cullingMask, kDefaultMask);  // a popup leaves the world in sight

    ASSERT_TRUE(windows->Open(WindowID::ShopPanel));
    EXPECT_EQ(View().cullingMask, kUiOnlyMask);
    // The shop panel is never closed by hand. The replacement must take it off the count, or the
    // single Close below would leave panelCounter at 1 and the world hidden.
    ASSERT_TRUE(windows->Open(WindowID::PortPanel));  // replaces the shop panel
    EXPECT_EQ(View().cullingMask, kUiOnlyMask);
    windows->Close(WindowID::PortPanel);
    EXPECT_EQ(windows->panelCounter, 0);
    EXPECT_EQ(View().cullingMask, kDefaultMask);
}

TEST_F(CameraWithWindows, ADisabledControllerDoesNotFollowTheWindows) {
    // While disabled, the controller must ignore the opening. After it is enabled again, the
    // closing of a panel it never reacted to must still leave the default mask.
    controller->SetEnabled(false);
    ASSERT_TRUE(windows->Open(WindowID::ShopPanel));
    EXPECT_EQ(View().cullingMask, kDefaultMask);
    controller->SetEnabled(true);
    windows->Close(WindowID::ShopPanel);
    EXPECT_EQ(View().cullingMask, kDefaultMask);
}

TEST_F(CameraControllerTest, WithoutAWindowManagerTheWorldStaysVisible) {
    // Raises the event by hand with no window manager in the scene, so the handler has to cope
    // without one and keep the world visible.
    Events::OnWindowOpen.Raise(WindowID::ShopPanel);
    EXPECT_EQ(View().cullingMask, kDefaultMask);
}

// --- guided moves and intros

TEST_F(CameraControllerTest, GoToTargetPlaysTheTransitionAndMovesThePivot) {
    // Made current before the sound is requested, so that the reference to entry 71 can be looked
    // up in this registry.
    MasterConfig::SetCurrent(&registry);
    auto entry = std::make_unique<AudioEntry>();
    entry->id = 71;
    entry->name = "camera_transition";
    entry->clips = {"sfx/camera_transition.wav"};
    ASSERT_FALSE(registry.Add(std::move(entry)).has_value());
    RegisterAudioComponents(engine.Factory());
    auto& audio = engine.CreateObject("Audio");
    auto& manager = audio.AddComponent<AudioManager>();
    audio.AddComponent<AudioWrapper>().cameraTransition = ConfigRef<AudioEntry>(71);
    auto* backend = dynamic_cast<RecordingAudioBackend*>(&manager.Backend());
    ASSERT_NE(backend, nullptr);
    // The backend only records what is played, so the test states the clip's length itself.
    backend->SetClipLength("sfx/camera_transition.wav", 1.0);

    int completed = 0;
    // The target's height of 99 is deliberately far off: the pivot takes x and z from the target
    // and keeps its own y of 2.
    controller->GoToTarget({40.f, 99.f, -10.f}, 0.5, [&] { ++completed; });
    EXPECT_EQ(backend->PlayedClips(), std::vector<std::string>{"sfx/camera_transition.wav"});
    // Player dragging is switched off for the length of the move, so it cannot fight the guided
    // motion, and must be on again once the move has ended.
    EXPECT_FALSE(Move().enabled());
    Run(0.6);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Pivot().transform().Position(), (engine::Vec3{40.f, 2.f, -10.f}));  // keeps its height
    EXPECT_TRUE(Move().enabled());
}

// The cloud overlay of the gameplay scene: one cloud covering at x = 0, waiting at x = 100.
nlohmann::json CloudsScene() {
    return nlohmann::json::parse(R"({"objects": [{
        "name": "Clouds",
        "components": [{"type": "UIClouds", "content": "Content", "clouds": ["Content/Cloud"],
                        "targets": [[100, 0]], "easeIn": "Linear", "easeOut": "Linear"}],
        "children": [{"name": "Content", "active": false, "children": [{"name": "Cloud"}]}]
    }]})");
}

TEST_F(CameraControllerTest, TheIntroZoomsInUnderTheCloudsAndReportsWhenUncovered) {
    RegisterUIComponents(engine.Factory());
    auto error = engine.LoadSceneFromDocument("Clouds", CloudsScene(), "clouds scene");
    ASSERT_FALSE(error.has_value()) << *error;
    ASSERT_NE(UIClouds::instance, nullptr);

    int completed = 0;
    controller->IntroZoom([&] { ++completed; });
    // The zoom starts from 120 and has hardly moved after 0.1 seconds, so it is still above 110.
    Run(0.1);  // covered at once, then uncovering
    EXPECT_EQ(UIClouds::instance->CurrentState(), UIClouds::State::Hiding);
    EXPECT_TRUE(Zoom().isAnimating);
    EXPECT_GT(Zoom().Zoom(), 110.f);
    Run(0.5);
    // After 0.6 seconds the pivot is already at the intro's position, while the zoom is still
    // running.
    EXPECT_EQ(Pivot().transform().Position(), (engine::Vec3{12.5f, 2.f, 5.f}));
    // This makes 2.8 seconds in all, shortly before the end: the zoom is still above 60 and
    // nothing has been reported. The next 0.4 seconds take it to 3.2, past the end of both the
    // zoom and the clouds.
    Run(2.2);
    EXPECT_EQ(completed, 0);
    EXPECT_GT(Zoom().Zoom(), 60.f);
    Run(0.4);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(UIClouds::instance->Visible());
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 60.f);
    EXPECT_FALSE(Zoom().isAnimating);
}

TEST_F(CameraControllerTest, WithoutACloudOverlayTheIntroStillZoomsAndReports) {
    int completed = 0;
    controller->IntroZoom([&] { ++completed; });
    // The callback reports that the view is uncovered, not that the zoom is done: here it comes at
    // once, while the zoom still stands at 120.
    EXPECT_EQ(completed, 1);  // nothing to wait for
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 120.f);
    Run(3.1);
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 60.f);
    EXPECT_EQ(Pivot().transform().Position(), (engine::Vec3{12.5f, 2.f, 5.f}));
}

TEST_F(CameraControllerTest, TheFastIntroOnlyZoomsAndNeverCallsBack) {
    int completed = 0;
    controller->IntroZoomFast([&] { ++completed; });
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 120.f);
    Run(0.6);
    EXPECT_FLOAT_EQ(Zoom().Zoom(), 60.f);
    EXPECT_FALSE(Zoom().isAnimating);
    // The callback is accepted but not called, so nothing that must happen after the intro may
    // depend on it. The pivot also stays at its start, unlike in the full intro.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Pivot().transform().Position(), (engine::Vec3{1.f, 2.f, 3.f}));
}

TEST_F(CameraControllerTest, DestroyingTheRigMidMoveEndsQuietly) {
    int completed = 0;
    // Two motions of 1 and 2 seconds share one counter. The rig goes after 0.2 seconds and 4 more
    // are run, longer than either motion, so a callback that outlived the rig would show up in the
    // count.
    controller->GoToTarget({40.f, 0.f, 0.f}, 1.0, [&] { ++completed; });
    movement->ZoomFromDistance(2.0, 100.f, 50.f, engine::Ease::Linear, [&] { ++completed; });
    Run(0.2);
    engine.Destroy(*rig);
    Run(4);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(GM::Camera, nullptr);
}

TEST(CameraComponents, RegistersEveryCameraComponent) {
    engine::ComponentFactory factory;
    RegisterCameraComponents(factory);
    for (const char* name : {"CameraController", "CameraMovement", "CameraShake", "CameraScaler",
                             "CameraView", "TouchCameraMove", "TouchCameraZoom"})
        EXPECT_TRUE(factory.Has(name)) << name;
}

// --- reduced-resolution rendering

TEST_F(CameraControllerTest, TheScalerShrinksTheViewportWhileRenderingAndRestoresIt) {
    auto& scaler = MainCameraObject().AddComponent<CameraScaler>();
    scaler.renderScale = 0.5f;
    scaler.filterMode = FilterMode::Point;
    View().viewport = {0.f, 0.f, 1.f, 0.8f};

    scaler.BeginRender();
    EXPECT_EQ(View().viewport, (ViewportRect{0.f, 0.f, 0.5f, 0.4f}));
    // A second begin without an end must keep the first saved viewport. Shrinking again would give
    // 0.25 x 0.2, and the end would then restore the wrong size.
    scaler.BeginRender();  // never shrunk twice
    EXPECT_EQ(View().viewport, (ViewportRect{0.f, 0.f, 0.5f, 0.4f}));
    EXPECT_EQ(scaler.EndRender(), FilterMode::Point);
    EXPECT_EQ(View().viewport, (ViewportRect{0.f, 0.f, 1.f, 0.8f}));

    // Destroying the scaler between begin and end must restore the viewport too, or the view would
    // stay at half size with nothing left to reset it.
    scaler.BeginRender();
    engine.Destroy(scaler);
    engine.FlushDestroyed();
    EXPECT_EQ(View().viewport, (ViewportRect{0.f, 0.f, 1.f, 0.8f}));
}

// --- authoring errors

struct BadField {
    const char* name;
    const char* component;
};

class CameraAuthoring : public ::testing::TestWithParam<BadField> {};

TEST_P(CameraAuthoring, RefusesFieldsThatCannotWork) {
    engine::Engine engine{testing::EngineOptionsForTest()};
    RegisterCameraComponents(engine.Factory());
    auto doc = nlohmann::json::object({{"name", "Bad"}});
    // array() is spelled out because a braced list with a single JSON value can be taken as a copy
    // of that value instead of a list of one.
    doc["components"] = nlohmann::json::array({nlohmann::json::parse(GetParam().component)});
    EXPECT_THROW(engine.Instantiate(doc, nullptr, &engine.ActiveScene()), engine::ContentError)
        << GetParam().component;
}

// Each entry breaks one rule, so a failure points at one check: a side angle without direction or
// with too few numbers, limits whose minimum lies above the maximum (50 over 10, 5 over 0), a
// scale above 1, and unknown ease or filter values.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraAuthoring,
    ::testing::Values(BadField{"ZeroSideAngle", R"({"type": "CameraMovement", "sideAngle": [0, 0, 0]})"},
                      BadField{"ShortSideAngle", R"({"type": "CameraMovement", "sideAngle": [1]})"},
                      BadField{"ZoomLimitsCrossed",
                               R"({"type": "TouchCameraZoom", "minZoom": 50, "maxZoom": 10})"},
                      BadField{"UnknownEase", R"({"type": "CameraShake", "ease": "Wobbly"})"},
                      BadField{"ScaleAboveOne", R"({"type": "CameraScaler", "renderScale": 2})"},
                      BadField{"UnknownFilter", R"({"type": "CameraScaler", "filterMode": 7})"},
                      BadField{"CrossedBounds",
                               R"({"type": "TouchCameraMove", "useBounds": true, "boundsMin": [5, 0, 0],
                                   "boundsMax": [0, 0, 0]})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace archipel::camera_test
