/*
 * Runs the game in an SDL window: each turn of the loop passes input to ImGui and the gestures,
 * steps the engine, captures the world as a picture, paints the views and shows the frame. Open
 * must succeed before Run, which needs the window, the GL context and ImGui. Commands such as
 * quitting go through the hooks, and the loop ends when they report a quit or a screenshot run has
 * taken its image. Camera changes made while drawing show in the next picture.
 */
#include "frontend/ControlRects.h"
#include "frontend/DesktopApp.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>

#include "core/app/App.h"
#include "core/app/GM.h"
#include "core/app/GameHost.h"
#include "core/app/LoadingPanel.h"
#include "core/audio/AudioManager.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/UIClouds.h"
#include "core/ui/UIFeedback.h"
#include "core/ui/WindowManager.h"
#include "engine/AdMediation.h"
#include "engine/Engine.h"
#include "engine/Gestures.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "frontend/RichTextView.h"
#include "frontend/Screenshot.h"
#include "frontend/SdlAudioBackend.h"
#include "frontend/Theme.h"
#include "frontend/model/WorldPicture.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraView.h"
#include "game/camera/TouchCameraMove.h"
#include "game/camera/TouchCameraZoom.h"
#include "game/levels/LevelManager.h"

namespace archipel::frontend {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A press that moves farther than this (in pixels) is a drag that pans, not a tap.
constexpr float kPanThreshold = 6.f;
// A wheel notch zooms by this share of the current zoom.
constexpr float kWheelZoomShare = 0.1f;

// Searches the scene only when the game's camera has no mover. The result can still be null, so
// callers check it.
TouchCameraMove* CameraMove(engine::Engine& engine) {
    if (GM::Camera)
        if (auto* move = GM::Camera->CameraMove()) return move;
    return engine.FindObjectOfType<TouchCameraMove>();
}

TouchCameraZoom* CameraZoom(engine::Engine& engine) {
    if (GM::Camera)
        if (auto* zoom = GM::Camera->CameraZoom()) return zoom;
    return engine.FindObjectOfType<TouchCameraZoom>();
}

}  // namespace

// Key releases held over to the next frame. The type is completed here, so the constructor and
// destructor, which create and destroy it through a unique_ptr, have to be defined below it.
struct DesktopApp::DeferredKeys {
    std::vector<SDL_Event> events;
};

DesktopApp::DesktopApp(DesktopOptions options, DesktopHooks hooks)
    : options_(std::move(options)),
      hooks_(std::move(hooks)),
      deferredKeys_(std::make_unique<DeferredKeys>()),
      debug_(hooks_.execute) {
    // Links open in the system's browser; a screenshot only records them.
    engine::LocalLinks::systemOpener = [this](const std::string& url) {
        return options_.screenshot || SDL_OpenURL(url.c_str()) == 0;
    };
}

// Undoes Open in reverse: the ImGui backends need the GL context, and the context needs its
// window. The handles are checked because Open may have stopped halfway. The link opener is
// cleared because it holds a pointer to this object.
DesktopApp::~DesktopApp() {
    engine::LocalLinks::systemOpener = nullptr;
    if (imguiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

// The factory looks the engine up when it is called, so this may run before an engine exists; with
// none current, the backend is opened with an empty path.
void DesktopApp::UseSoundDevice() {
    AudioManager::backendFactory = []() -> std::unique_ptr<AudioBackend> {
        auto* engine = engine::Engine::CurrentOrNull();
        return SdlAudioBackend::Open(engine ? engine->ContentFolder() : std::filesystem::path());
    };
}

// Returns nothing on success, else the reason as text. What was created before a failure is left
// to the destructor.
std::optional<std::string> DesktopApp::Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        return fmt::format("no display ({})", SDL_GetError());

    // OpenGL 3.3 core where the driver has it, else 3.0.
    struct Version {
        int major, minor, profile;
        const char* glsl;
    };
    const Version versions[] = {{3, 3, SDL_GL_CONTEXT_PROFILE_CORE, "#version 330 core"},
                                {3, 0, 0, "#version 130"}};
    const char* glsl = nullptr;
    // The GL attributes apply when a window is created, so each attempt sets them first, and a
    // window whose context failed is destroyed rather than reused for the next version.
    for (const auto& version : versions) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, version.profile);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window_ = SDL_CreateWindow("Archipel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                   options_.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return fmt::format("no window ({})", SDL_GetError());
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            glsl = version.glsl;
            break;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) return fmt::format("no OpenGL 3 ({})", SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    // Screenshots render as fast as they can; play follows the display at 60 frames per second.
    vsync_ = !options_.screenshot && SDL_GL_SetSwapInterval(1) == 0;
    if (options_.screenshot) SDL_GL_SetSwapInterval(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Without an ini file ImGui keeps no window positions between runs.
    ImGui::GetIO().IniFilename = nullptr;
    Theme::Apply();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init(glsl);
    // Set last, so that the destructor shuts the backends down only when both were started.
    imguiReady_ = true;
    return std::nullopt;
}

// Returns 0 after a quit or a written screenshot, 2 when the screenshot could not be written.
int DesktopApp::Run() {
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // ImGui sizes auto-fitting windows on their second frame: a screenshot needs a few.
    const int frames = std::max(3, options_.frames);
    int rendered = 0;
    bool running = true;
    while (running) {
        // ImGui reads keys as held or not once a frame: a key released in the frame it went down
        // is released on the next one, so quick presses are not lost.
        for (const auto& deferred : deferredKeys_->events) {
            ImGui_ImplSDL2_ProcessEvent(&deferred);
            HandleEvent(deferred);
        }
        deferredKeys_->events.clear();
        // Keys that went down in this poll. If A goes down and up within it, ImGui sees the press
        // now and the release at the top of the next turn; the release of a key held since an
        // earlier frame passes straight through.
        std::vector<SDL_Keycode> pressed;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_KEYDOWN) pressed.push_back(event.key.keysym.sym);
            if (event.type == SDL_KEYUP &&
                std::find(pressed.begin(), pressed.end(), event.key.keysym.sym) != pressed.end()) {
                deferredKeys_->events.push_back(event);
                continue;
            }
            ImGui_ImplSDL2_ProcessEvent(&event);
            HandleEvent(event);
        }
        // Measured from the same point of the previous turn, so it includes that turn's swap and
        // delay. Screenshot runs step a fixed 1/60 second instead, so 60 frames pass one second to
        // the engine however long they take.
        const uint64_t now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        // A stall (a dragged window, a debugger) counts as a quarter second at most.
        StepAndDraw(options_.screenshot ? kFrameSeconds : std::clamp(elapsed, 0.0, 0.25));

        if (options_.screenshot && ++rendered >= frames) {
            int width = 0, height = 0;
            // The size in pixels, which can be larger than the window's on a high-DPI display. The
            // image is taken before the swap, since the back buffer's contents are undefined
            // afterwards.
            SDL_GL_GetDrawableSize(window_, &width, &height);
            if (auto error = Screenshot::Write(*options_.screenshot, width, height)) {
                engine::EngineLog::Error("Screenshot: " + *error);
                fmt::print(stderr, "archipel: {}\n", *error);
                hooks_.execute("quit");
                return 2;
            }
            fmt::print(stderr, "archipel: wrote {} ({}x{}, {} frames)\n", options_.screenshot->string(),
                       width, height, rendered);
            hooks_.execute("quit");
            return 0;
        }
        if (saveFrame_) SaveFrame();
        SDL_GL_SwapWindow(window_);
        // Without vsync the rest of the frame's time is slept away: 5 ms of work leaves 11.67 ms,
        // cut to 11. This also covers a driver that refused the swap interval.
        if (!vsync_ && !options_.screenshot) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < kFrameSeconds) SDL_Delay(static_cast<uint32_t>((kFrameSeconds - spent) * 1000.0));
        }
        if (hooks_.quitRequested()) running = false;
    }
    return 0;
}

// The flag is cleared before the early return, so F12 without a data folder is dropped rather than
// retried every frame. The note is posted after the frame was drawn, so it is not in the picture
// it reports.
void DesktopApp::SaveFrame() {
    saveFrame_ = false;
    engine::Engine& engine = hooks_.host().Engine();
    if (engine.DataFolder().empty()) return;
    const auto file =
        engine.DataFolder() / "screenshots" / fmt::format("archipel-{}.png", engine.Time().frameCount);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    auto* feedback = UIFeedback::IsDestroyed() ? nullptr : UIFeedback::Instance();
    if (auto error = Screenshot::Write(file, width, height)) {
        engine::EngineLog::Warning("Screenshot: " + *error);
        if (feedback) feedback->Note(LanguageExtensions::Format("Screenshot not saved: {0}", *error));
    } else {
        engine::EngineLog::Info("Screenshot: " + file.string());
        if (feedback) feedback->Note(LanguageExtensions::Format("Screenshot saved: {0}", file.string()));
    }
}

// The screen size is set before the step so that the game works with the current one. After a quit
// request the engine is no longer stepped, though the frame is still drawn.
void DesktopApp::StepAndDraw(double seconds) {
    GameHost& host = hooks_.host();
    engine::Engine& engine = host.Engine();
    int width = 0, height = 0;
    // Window units, as in the mouse events; the GL viewport below needs drawable pixels. At double
    // scale a 1280x720 window has a 2560x1440 drawable.
    SDL_GetWindowSize(window_, &width, &height);
    engine.SetScreenSize(width, height);
    if (options_.answerFirstStart) AnswerFirstStart();
    if (!engine.HasQuit() && !hooks_.quitRequested()) engine.Step(seconds);
    // The local advertisement counts down in real time, as the phone's would while the game waits.
    if (auto* ads = dynamic_cast<engine::LocalAdMediation*>(engine.Services().ads.get()))
        AdView::Advance(*ads, seconds);

    // Both backends go before ImGui::NewFrame, which reads the display size and input they
    // prepare. Render only builds the draw data; it reaches GL in the last call, after the clear.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    Draw();
    ImGui::Render();

    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0.11f, 0.36f, 0.55f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DesktopApp::Draw() {
    engine::Engine& engine = hooks_.host().Engine();
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ControlRects::BeginFrame();

    // What a click would reach is outlined while the pointer is over the world, not a window.
    const ImGuiIO& io = ImGui::GetIO();
    std::optional<engine::Vec3> pointer;
    if (!io.WantCaptureMouse && !panning_ && ImGui::IsMousePosValid())
        pointer = engine::Vec3(io.MousePos.x, io.MousePos.y, 0.f);
    const WorldPicture picture = WorldPicture::Capture(
        engine,
        [](std::string_view text, float size) {
            RichTextView::Style style;
            style.size = size;
            style.bold = true;
            return RichTextView::Measure(text, style).x;
        },
        pointer);
    if (picture.Hovering()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    world_.Draw(*ImGui::GetBackgroundDrawList(), picture, screen, engine.Time().realTime);
    if (picture.WorldVisible()) feedback_.DrawWorld(*ImGui::GetBackgroundDrawList(), screen);

    auto* panel = LoadingPanel::Current();
    // While loading, the HUD and the tutorial are left out but windows are still drawn, since the
    // language popup can be open while the loading panel waits for the player.
    const bool loading = panel && !panel->IsDone();
    auto* windows = WindowManager::Instance();
    if (windows && !loading) {
        hud_.Draw(*windows, screen);
        FitViewToHud(screen, picture);
    }
    if (UIClouds::instance) boot_.DrawClouds(*UIClouds::instance, screen);
    if (loading) boot_.DrawLoading(*panel, screen, engine.Time().realTime);
    if (windows) windows_.Draw(*windows, screen);
    if (windows && !loading) tutorial_.Draw(screen, engine.Time().realTime);
    feedback_.DrawScreen(*ImGui::GetForegroundDrawList(), screen);
    if (auto* ads = dynamic_cast<engine::LocalAdMediation*>(engine.Services().ads.get()))
        ad_.Draw(*ads, screen, engine.Time().realTime);
    DrawStatus();
    debug_.Draw();
}

void DesktopApp::DrawStatus() {
    // The last refused press, at the foot of the screen, so a click never fails silently.
    const std::string& error = !windows_.LastError().empty() ? windows_.LastError() : hud_.LastError();
    if (error.empty()) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    RichTextView::Style style;
    style.size = 14.f;
    style.color = 0xFFD0C8FFu;
    const ImVec2 extent = RichTextView::Measure(error, style);
    // Text of 200x16 on a screen 720 high gives a box 220 wide from y 682 to 712, with the text
    // inset by 10 at the sides and 7 above and below.
    const ImVec2 min(14.f, screen.y - extent.y - 22.f);
    list.AddRectFilled(min, ImVec2(min.x + extent.x + 20.f, screen.y - 8.f), Theme::Color(0x3A1E1EE0u), 8.f);
    RichTextView::Draw(list, ImVec2(min.x + 10.f, min.y + 7.f), error, style);
}

// Called before every step when the option is set, it answers each prompt once it appears, through
// the same hook as the debug console. Nothing happens without a panel or once loading is done.
void DesktopApp::AnswerFirstStart() {
    auto* panel = LoadingPanel::Current();
    if (!panel || panel->IsDone()) return;
    if (panel->gdrpPopupVisible) hooks_.execute("consent accept");
    auto* windows = WindowManager::Instance();
    // Fetched again because the command may have changed which panel is current, or left none.
    panel = LoadingPanel::Current();
    if (panel && panel->WaitsForPlayer() && windows && windows->IsOpened(WindowID::LanguagePopup))
        hooks_.execute("lang " + options_.language);
}

void DesktopApp::HandleEvent(const SDL_Event& event) {
    engine::Engine& engine = hooks_.host().Engine();
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_QUIT:
            hooks_.execute("quit");
            break;
        case SDL_WINDOWEVENT:
            if (options_.screenshot) break;
            // Hidden, the game is in the background: it pauses (and saves), as on a phone.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetApplicationPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetApplicationPaused(false);
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats; without this check F1 would flicker the console on and
            // off.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_F1) {
                debug_.Toggle();
            } else if (event.key.keysym.sym == SDLK_ESCAPE && !io.WantTextInput) {
                // Typing in the debug console, Escape is the text field's.
                CloseTopWindow();
            } else if (event.key.keysym.sym == SDLK_F12) {
                // Only marks the frame; Run writes it once this turn's drawing is finished.
                saveFrame_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT) break;
            const engine::Vec3 at(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                  0.f);
            pointerDown_ = true;
            // Decided at the press and kept for the whole drag: one that starts over a window does
            // not pan after leaving it, and one that starts over the world keeps panning across
            // windows.
            pointerOverGui_ = io.WantCaptureMouse;
            panning_ = false;
            pointerStart_ = pointerLast_ = at;
            engine.Gestures().Down(0, at, pointerOverGui_);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (!pointerDown_) break;
            const engine::Vec3 at(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                                  0.f);
            engine.Gestures().Move(0, at);
            if (!pointerOverGui_) {
                // Once set, panning lasts until the release. pointerLast_ follows the pointer
                // below the threshold too, so moves to 4 and then 9 pixels pan by 5, without a
                // jump for the first 4.
                if (!panning_ && engine::Vec3::Distance(at, pointerStart_) > kPanThreshold) panning_ = true;
                if (panning_) Pan(pointerLast_, at);
            }
            pointerLast_ = at;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
            const engine::Vec3 at(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                  0.f);
            pointerDown_ = false;
            panning_ = false;
            engine.Gestures().Up(0, at);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (!io.WantCaptureMouse) Zoom(event.wheel.preciseY, engine::Vec3(io.MousePos.x, io.MousePos.y, 0.f));
            break;
        default:
            break;
    }
}

void DesktopApp::Pan(const engine::Vec3& from, const engine::Vec3& to) {
    engine::Engine& engine = hooks_.host().Engine();
    auto* camera = CameraView::Main();
    auto* move = CameraMove(engine);
    if (!camera || !move) return;
    // The ground under the pointer stays under it: the pivot moves the other way.
    const engine::Vec3 a = camera->ScreenToWorld(from);
    const engine::Vec3 b = camera->ScreenToWorld(to);
    // Dragging from ground x 10 to ground x 12 moves the pivot by -2.
    move->Pan(a.x - b.x, a.z - b.z);
}

void DesktopApp::Zoom(float wheel, const engine::Vec3& pointer) {
    engine::Engine& engine = hooks_.host().Engine();
    auto* zoom = CameraZoom(engine);
    if (!zoom || wheel == 0.f) return;
    const float before = zoom->Zoom();
    // One notch up at zoom 10 asks for a change of -1, a closer view. As a share of the current
    // zoom, the step feels alike near and far.
    if (!zoom->ZoomBy(-wheel * before * kWheelZoomShare)) return;
    auto* camera = CameraView::Main();
    auto* move = CameraMove(engine);
    if (!camera || !move || engine.ScreenHeight() <= 0) return;
    // The zoom is the view's half height in world units: a pixel spans 2 x zoom / height units.
    const float change = 2.f * (before - zoom->Zoom()) / static_cast<float>(engine.ScreenHeight());
    const engine::Vec3 centre = camera->ScreenCentre();
    // Keeps the world point under the pointer in place. Going from zoom 10 to 9 at height 720
    // changes a pixel by 2/720 units, so a pointer 360 pixels right of the centre needs a pan of
    // 1. Screen y grows downwards, hence the minus.
    move->Pan((pointer.x - centre.x) * change, -(pointer.y - centre.y) * change);
}

void DesktopApp::FitViewToHud(ImVec2 screen, const WorldPicture& picture) {
    auto* camera = CameraView::Main();
    const ImVec4 free = hud_.FreeArea();
    // An empty free area would give a viewport without size, and the divisions below need a screen
    // above zero.
    if (!camera || screen.x <= 0.f || screen.y <= 0.f || free.z <= free.x || free.w <= free.y) return;
    // Shares of the screen: at 1280x720 a free area from (0, 72) to (1280, 648) becomes 0, 0.1, 1,
    // 0.8.
    const ViewportRect viewport{free.x / screen.x, free.y / screen.y, (free.z - free.x) / screen.x,
                                (free.w - free.y) / screen.y};
    // Compared before the assignment: if the viewport changes now, the picture was captured with
    // the old one, so framing waits for a later frame in which both agree.
    const bool settled = camera->viewport == viewport;
    camera->viewport = viewport;
    // The picture was taken with this view; the island is framed once the intro has let go of the
    // camera, and again after a resize.
    engine::Engine& engine = hooks_.host().Engine();
    auto* zoom = CameraZoom(engine);
    auto* move = CameraMove(engine);
    const bool intro = App::Player && App::Player->levels.IntroPlaying();
    if (!settled || intro || !zoom || !move || zoom->isAnimating || !picture.WorldVisible() ||
        !picture.IslandBounds() || (framedFor_.x == screen.x && framedFor_.y == screen.y))
        return;
    // Remembers the size so that the player's own panning and zooming is not undone on the next
    // frame. The value (0, 0) means not framed yet, as no screen that passed the check above can
    // equal it.
    framedFor_ = screen;
    const engine::Vec3 centre = camera->ScreenCentre();
    const auto fit = IslandFit::Fit(*picture.IslandBounds(), {free.x, free.y, free.z, free.w}, centre.x, centre.y,
                                    zoom->Zoom(), zoom->maxZoom, screen.y);
    zoom->SetZoom(fit.zoom);
    // A camera that takes no input now (input blocked) is framed on a later frame.
    if (!move->Pan(fit.panX, fit.panZ)) framedFor_ = ImVec2(0.f, 0.f);
}

// Escape acts on the topmost game window alone, and a window without a Close button still uses up
// the key. The debug console is hidden only when no such window is open.
void DesktopApp::CloseTopWindow() {
    auto* windows = WindowManager::Instance();
    // As the window's own close button would: refused while the window or the UI takes no input,
    // and windows without one stay.
    if (UIWindow* top = windows ? WindowView::Topmost(*windows) : nullptr) {
        if (top->FindButton("Close")) top->Press("Close");
        return;
    }
    debug_.Hide();
}

}  // namespace archipel::frontend
