#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "frontend/AdView.h"
#include "frontend/BootView.h"
#include "frontend/DebugPanel.h"
#include "frontend/FeedbackView.h"
#include "frontend/HudView.h"
#include "frontend/TutorialView.h"
#include "frontend/WindowView.h"
#include "frontend/WorldRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace archipel {
class GameHost;
}

namespace archipel::frontend {

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    // Screenshot mode: render this many frames of 1/60 s, write the last one here and stop.
    std::optional<std::filesystem::path> screenshot;
    int frames = 120;
    // A throw-away data folder: the first start's consent and language are answered for the player.
    bool answerFirstStart = false;
    std::string language = "en";
};

// What the desktop needs of whoever hosts the game: the host (a restart replaces it), a way to run
// console commands (the debug panel, answering the first start) and whether the game has quit.
struct DesktopHooks {
    std::function<GameHost&()> host;
    DebugPanel::Runner execute;
    std::function<bool()> quitRequested;
};

// The game in a window: SDL2, OpenGL 3 and Dear ImGui. Each frame it steps the engine, then draws
// the world, the HUD, the windows, the cloud cover and the loading screen from the game's models;
// mouse and keyboard become taps, holds, pans, zooms and button presses. It keeps no game state.
class DesktopApp {
public:
    DesktopApp(DesktopOptions options, DesktopHooks hooks);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window; an error text when there is no display or no OpenGL 3.
    std::optional<std::string> Open();
    // Runs until the game quits (or the screenshot is written); the exit status.
    int Run();

    // Makes the games started from now on play their sound through the sound device.
    static void UseSoundDevice();

private:
    void HandleEvent(const SDL_Event& event);
    void StepAndDraw(double seconds);
    void Draw();
    void AnswerFirstStart();
    void DrawStatus();
    void Pan(const engine::Vec3& from, const engine::Vec3& to);
    // Zooms by wheel notches, keeping the ground under the pointer where it is.
    void Zoom(float wheel, const engine::Vec3& pointer);
    // Centres the view in the part of the screen the HUD leaves free; once the island is shown and
    // whenever the window changes size, frames the island there.
    void FitViewToHud(ImVec2 screen, const WorldPicture& picture);
    void CloseTopWindow();
    void SaveFrame();

    DesktopOptions options_;
    DesktopHooks hooks_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imguiReady_ = false;
    bool vsync_ = false;
    // F12 asks for a picture of the next frame, saved in the data folder.
    bool saveFrame_ = false;
    // Key releases held back to the next frame (SDL events, kept out of this header).
    struct DeferredKeys;
    std::unique_ptr<DeferredKeys> deferredKeys_;

    WorldRenderer world_;
    HudView hud_;
    TutorialView tutorial_;
    FeedbackView feedback_;
    // The window size the island was last framed for.
    ImVec2 framedFor_{0.f, 0.f};
    WindowView windows_;
    BootView boot_;
    AdView ad_;
    DebugPanel debug_;

    // The mouse as one finger.
    bool pointerDown_ = false;
    bool pointerOverGui_ = false;
    bool panning_ = false;
    engine::Vec3 pointerStart_;
    engine::Vec3 pointerLast_;
};

}  // namespace archipel::frontend
