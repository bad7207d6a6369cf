/*
 * Boots the game in one coroutine, Load, which passes through consent, services, configurations,
 * the gameplay scene, language, prewarming and the home island in that order. Its waits poll flags
 * that are raised elsewhere: by the click handlers, a delayed call, the configuration fetch or the
 * language choice. Outside code follows progress through stage, and a scene that fails to load
 * ends the boot in Stage::Failed with the reason in error. The order matters, since the island's
 * id is read from the game manager, which belongs to the gameplay scene.
 */
#include "core/app/LoadingPanel.h"

#include <cstdlib>

#include <fmt/format.h>

#include "core/app/Analytics.h"
#include "core/app/App.h"
#include "core/app/BootHooks.h"
#include "core/app/GM.h"
#include "core/app/InputManager.h"
#include "core/app/Log.h"
#include "core/app/ThreadDispatcher.h"
#include "core/configs/MasterConfig.h"
#include "core/save/GDRPConsent.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TweenEngine.h"

namespace archipel {

namespace {
// Set in Awake and cleared in OnDestroy; null means that no panel exists, which GameHost reads as
// a boot that is over.
LoadingPanel* g_current = nullptr;
}  // namespace

const char* LoadingPanel::StageName(Stage stage) {
    switch (stage) {
        case Stage::Starting:
            return "starting";
        case Stage::Consent:
            return "consent";
        case Stage::Services:
            return "services";
        case Stage::Configs:
            return "configs";
        case Stage::RemoteWait:
            return "remote_wait";
        case Stage::Gameplay:
            return "gameplay";
        case Stage::Language:
            return "language";
        case Stage::Prewarm:
            return "prewarm";
        case Stage::Island:
            return "island";
        case Stage::Finishing:
            return "finishing";
        case Stage::Done:
            return "done";
        case Stage::Failed:
            return "failed";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new stage is left out.
    return "starting";
}

LoadingPanel* LoadingPanel::Current() {
    return g_current;
}

// languagePopupShown_ is raised only after Load's wait for the popup to open, so the boot keeps
// running frames until then instead of stopping too early.
bool LoadingPanel::WaitsForPlayer() const {
    return (stage == Stage::Consent && gdrpPopupVisible) ||
           (stage == Stage::Language && languagePopupShown_ && !languageChosen_);
}

std::string LoadingPanel::TermsOfServiceUrl() {
    // A variable that is set but empty gives an empty address, not the default;
    // OnClickTermsOfService then opens nothing.
    const char* url = std::getenv("ARCHIPEL_TERMS_URL");
    return url ? url : kDefaultTermsUrl;
}

void LoadingPanel::Awake() {
    g_current = this;
    BootHooks::InitializeLanguage();
}

void LoadingPanel::OnDestroy() {
    // The comparison keeps a newer panel registered if it awoke before this one was destroyed.
    if (g_current == this) g_current = nullptr;
}

void LoadingPanel::Start() {
    slider = 0.f;
    txtVersion = Player::AppVersion();
    // The panel's show animation is presentation; the boot starts when it would have completed.
    StartRoutine(Load());
}

void LoadingPanel::MoveBar(float target) {
    // A tween still under way is completed first, so two tweens never write slider at once. If the
    // move to 0.25 is running when 0.5 is asked for, it is finished before the new one reads its
    // start value.
    if (barTween_.IsActive()) barTween_.Complete();
    barTween_ = engine()
                    .Tweens()
                    .Value(slider, target, 0.5, [this](float v) { slider = v; })
                    .SetEase(engine::Ease::InOutQuad)
                    .SetLink(InstanceId());
}

// The name is a reference held across suspension, so it must outlive the coroutine. Load awaits
// the call in the same expression, which keeps the temporary string alive.
engine::Routine LoadingPanel::LoadSceneCoroutine(const std::string& sceneName) {
    auto& engine = this->engine();
    if (!engine.GetScene(sceneName)) {
        if (auto failure = engine.LoadScene(sceneName)) {
            // Returning ends only this coroutine, so Load has to check stage after each scene it
            // awaits.
            error = *failure;
            stage = Stage::Failed;
            engine::EngineLog::Error("[LoadingPanel] " + *failure);
            co_return;
        }
    }
    co_await engine::NextFrame{};
}

engine::Routine LoadingPanel::CheckGDPR() {
    // Consent given in an earlier run skips the popup and its delay.
    if (GDRPConsent::Value()) co_return;
    co_await engine::Seconds{1.0};
    gdrpPopupVisible = true;
    while (!GDRPConsent::Value()) {
        // A rejection only hides the popup; this shows it again, so the boot does not pass this
        // point without consent.
        if (!gdrpPopupVisible) gdrpPopupVisible = true;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

void LoadingPanel::CheckPlatformServices() {
    // The local services have no dependencies to resolve: the check finishes on the next frame.
    ThreadDispatcher::DelayCallOneFrame([this] { servicesReady = true; });
}

void LoadingPanel::OnClickGDRPAccepted() {
    gdrpPopupVisible = false;
    GDRPConsent::Set(true);
}

void LoadingPanel::OnClickGDRPRejected() {
    gdrpPopupVisible = false;
}

void LoadingPanel::OnClickTermsOfService() {
    // Recorded before the checks, so it tells what was asked for even when nothing could be
    // opened.
    lastOpenedUrl = TermsOfServiceUrl();
    Log::Msg("[LoadingPanel] Open " +
             (lastOpenedUrl.empty() ? std::string("(no terms address is set)") : lastOpenedUrl));
    if (lastOpenedUrl.empty()) return;
    auto* links = engine().Services().links.get();
    if (!links || !links->Open(lastOpenedUrl))
        Log::Wrn("[LoadingPanel] The terms of service could not be opened");
}

engine::Routine LoadingPanel::Load() {
    auto& engine = this->engine();
    txtLoading = "Loading...";
    slider = 0.f;
    co_await engine::NextFrame{};

    stage = Stage::Consent;
    MoveBar(0.25f);
    co_await CheckGDPR();

    stage = Stage::Services;
    Analytics::Initialize();
    MoveBar(0.5f);
    // The flag is raised by a delayed call, so the loop below waits at least until that call has
    // run.
    CheckPlatformServices();
    while (!servicesReady) co_await engine::NextFrame{};

    stage = Stage::Configs;
    MoveBar(0.75f);
    co_await LoadSceneCoroutine("Configs");
    if (stage == Stage::Failed) co_return;
    co_await engine::NextFrame{};

    stage = Stage::RemoteWait;
    // Waits at most ten rounds of one second, from 10 down to 1. If the fetch is still not
    // complete the boot goes on without it.
    for (int counter = 10; !MasterConfig::fetchCompleted && counter > 0; --counter) {
        Log::Msg(fmt::format("Waiting for remote configs ({})", counter));
        txtLoading = fmt::format("Fetching Configs... ({})", counter);
        co_await engine::Seconds{1.0};
    }
    co_await engine::NextFrame{};

    stage = Stage::Gameplay;
    Log::Msg("Loading Gameplay)");
    co_await LoadSceneCoroutine("Gameplay");
    if (stage == Stage::Failed) co_return;
    GM::IsLoadingPanelSkipped = false;
    engine.SetActiveScene("Gameplay");
    co_await engine::NextFrame{};

    stage = Stage::Language;
    // A language chosen earlier skips the question; with a single language the default is taken
    // without asking.
    languageChosen_ = BootHooks::LanguageChosen();
    if (!languageChosen_) {
        if (BootHooks::LanguageCount() > 1) {
            co_await engine::NextFrame{};
            BootHooks::OpenLanguagePopup();
            // The player is asked once the popup has finished opening and takes clicks.
            for (int frame = 0; frame < 120 && !BootHooks::LanguagePopupReady(); ++frame)
                co_await engine::NextFrame{};
            languagePopupShown_ = true;
            while (!(languageChosen_ = BootHooks::LanguageChosen())) co_await engine::NextFrame{};
        } else {
            BootHooks::UseDefaultLanguage();
            languageChosen_ = true;
        }
    }

    stage = Stage::Prewarm;
    if (App::Input) App::Input->BlockInput(true);
    // Raised well before Stage::Done, so it does not mean that the boot is over.
    LoadingDone = true;
    txtLoading = "Loading...";
    BootHooks::OpenMainContainer();
    // The sound stays off through prewarming and the island load until Finish turns it on again.
    BootHooks::MuteAudio(true);
    co_await BootHooks::Prewarm();

    stage = Stage::Island;
    BootHooks::HideUI();
    if (App::Player) {
        auto* gm = GM::Instance();
        // Awaited, so the bar fills only after the load has ended. Without a game manager the id
        // passed is 0.
        co_await App::Player->levels.LoadLevel(gm ? gm->LevelMain() : 0);
    }

    stage = Stage::Finishing;
    MoveBar(1.f);
    while (barTween_.IsActive()) co_await engine::NextFrame{};
    // The hide animation is presentation; the boot ends when it would have completed.
    Finish();
}

void LoadingPanel::Finish() {
    // Set before the callbacks below, so code they reach already finds the boot done.
    stage = Stage::Done;
    if (App::Player) App::Player->levels.OnLevelLoaded();
    BootHooks::MuteAudio(false);
    // The first scene goes; the panel's object goes with it at the end of the frame.
    if (auto* scene = gameObject().GetScene()) {
        // The name is copied because the lambda runs a frame later and must not rely on the scene
        // pointer or this panel.
        const std::string name = scene->Name();
        // Delayed because Load is still running on an object of the very scene that is to be
        // unloaded.
        ThreadDispatcher::DelayCallOneFrame([name] {
            if (auto* engine = engine::Engine::CurrentOrNull()) engine->UnloadScene(name);
        });
    }
}

}  // namespace archipel
