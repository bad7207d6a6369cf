/*
 * Builds the global services when the application object awakes, ticks them every frame, and saves
 * and plans reminders when the player leaves. The services are static pointers: the unique_ptr
 * ones are owned here, while the raw ones point at objects found during Awake. ResetStatic,
 * registered with the engine, releases or nulls all of them, so a later engine does not see
 * pointers from an earlier one. Code that can run before Awake or after the reset must therefore
 * expect null.
 */
#include "core/app/App.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/app/InputManager.h"
#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/configs/BalanceConfig.h"
#include "core/configs/ConfigManager.h"
#include "core/items/ItemDatabase.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/TweenEngine.h"
#include "game/rewards/Ads.h"
#include "game/rewards/AnalConsts.h"
#include "game/rewards/NotificationManager.h"

namespace archipel {

int64_t App::gameStartedTimestamp = 0;
ConfigManager* App::Configs = nullptr;
BalanceConfig* App::balance = nullptr;
std::unique_ptr<TimersManager> App::Timers;
std::unique_ptr<ItemDatabase> App::Items;
std::unique_ptr<NotificationManager> App::Notifications;
InputManager* App::Input = nullptr;
WindowManager* App::Windows = nullptr;
AudioManager* App::Audio = nullptr;
SaveManager* App::SaveManager = nullptr;
std::unique_ptr<Player> App::Player;

namespace {
// The initialiser is run for its side effect; the bool only gives it a variable to initialise.
const bool appRegistered = [] {
    engine::Engine::AddStaticReset(&App::ResetStatic);
    return true;
}();
}  // namespace

void App::ResetStatic() {
    (void)appRegistered;
    gameStartedTimestamp = 0;
    Configs = nullptr;
    balance = nullptr;
    Timers.reset();
    Items.reset();
    Notifications.reset();
    Input = nullptr;
    Windows = nullptr;
    Audio = nullptr;
    SaveManager = nullptr;
    Player.reset();
}

std::string App::AttributionKey() {
    const char* key = std::getenv("ARCHIPEL_ATTRIBUTION_KEY");
    // Building a std::string from a null pointer is undefined, so an unset variable becomes an
    // empty key.
    return key ? std::string(key) : std::string();
}

int32_t App::GlobalRestTimestampOffset() {
    // The object is looked up on each call instead of being cached, so this also works before
    // Awake and after the application object is gone.
    auto* engine = engine::Engine::CurrentOrNull();
    auto* app = engine ? engine->FindObjectOfType<App>(true) : nullptr;
    return app ? app->globalRestTimestampOffset : 0;
}

void App::Awake() {
    auto& engine = this->engine();
    gameStartedTimestamp = Epoch::Timestamp();
    // The configuration manager has to be found before the balance is read from it further down;
    // without one the game logs the error and leaves the balance null.
    Configs = engine.FindObjectOfType<ConfigManager>(true);
    if (!Configs) Log::Err("[App] No configuration manager is loaded: the game has no content");
    // There is no editor here, so the social service always starts.
    if (auto& social = engine.Services().social) social->Initialize();
    Ads::Initialize();
    engine.Tweens().SetCapacity(200, 150);
    ConnectAttribution();
    balance = Configs ? Configs->Get<BalanceConfig>() : nullptr;
    Timers = std::make_unique<TimersManager>();
    Items = std::make_unique<ItemDatabase>();
    Notifications = std::make_unique<NotificationManager>(engine.Services().notifications.get());
    Input = gameObject().GetComponentInChildren<InputManager>(true);
    // The window manager sits on the canvas of the same scene; the audio manager on this object.
    Windows = engine.FindObjectOfType<WindowManager>(true);
    Audio = gameObject().GetComponentInChildren<AudioManager>(true);
    // Inside this class the plain name SaveManager means the static pointer, so the type needs its
    // full qualification.
    SaveManager = gameObject().GetComponent<::archipel::SaveManager>();
    // Loading comes last, when the other service pointers have been set and the load can reach
    // them.
    if (SaveManager) SaveManager->Load();
}

void App::Update() {
    if (Timers) Timers->Update();
    // The check precedes the addition below, so the save falls in the frame after the total
    // reaches 60. With frames of 0.5 seconds, the 120th update brings the timer to 60 and the
    // 121st saves.
    if (autoSaveTimer >= 60.0) {
        autoSaveTimer = 0.0;
        Save();
    }
    if (analyticsTimer >= 60.0) {
        analyticsTimer = 0.0;
        AnalConsts::LogTimeInMinutes();
    }
    const double delta = engine().Time().deltaTime;
    autoSaveTimer += delta;
    analyticsTimer += delta;
}

void App::OnApplicationPause(bool isPaused) {
    // Listeners run before the save, so anything they change on a pause is still stored.
    Events::OnAppPaused.Raise(isPaused);
    if (!isPaused) {
        ConnectAttribution();
        return;
    }
    ScheduleNotification();
    Save();
}

void App::OnApplicationQuit() {
    Singleton<App>::OnApplicationQuit();
    ScheduleNotification();
    // A quit without a pause first (desktop, console) is the moment the player left too.
    if (Player && Player->offlineIncome.levelAnimationComplete) Player->offlineIncome.UpdateLastTimeOffline();
    // Saving last puts the offline time recorded just above into the save.
    Save();
}

void App::OnDestroy() {
    Singleton<App>::OnDestroy();
}

void App::Save() {
    if (SaveManager) SaveManager->Save();
}

std::vector<engine::ScheduledNotification> App::PlannedReminders(int64_t now) {
    std::vector<engine::ScheduledNotification> reminders;
    const char* title = "Offline income!";
    const char* text = "Your villagers were working hard! Collect your offline income.";
    // For now = 1000 the two reminders fire at 83800 and 170200, each an hour short of one and two
    // full days.
    reminders.push_back({title, text, now + Epoch::HoursToSeconds(23)});
    reminders.push_back({title, text, now + Epoch::HoursToSeconds(47)});
    if (!Player) return reminders;
    // The running expedition with the most time left (the first of equals); shorter voyages need
    // no reminder.
    const Expedition* longest = nullptr;
    for (auto* expedition : Player->expeditions.GetExpeditionsInProgress())
        if (!longest || expedition->SecondsLeft() > longest->SecondsLeft()) longest = expedition;
    // Checking the longest one is enough: if it has less than an hour left, so do the others. With
    // 3600 seconds left it gets a reminder at now + 3600, with 3599 it gets none.
    if (longest && longest->SecondsLeft() >= kExpeditionReminderSeconds)
        reminders.push_back(
            {"Expedition Completed!", "You can now claim your rewards.", now + longest->SecondsLeft()});
    return reminders;
}

void App::ScheduleNotification() {
    if (!Notifications) return;
    // A pause followed by a quit, or several pauses, leave the reminders of the last one only:
    // the player would otherwise get each reminder twice.
    Notifications->CancelScheduled();
    for (const auto& reminder : PlannedReminders(Epoch::Timestamp()))
        Notifications->Schedule(reminder.title, reminder.text, reminder.fireUnix);
}

void App::UpdatePlayerResetTime() {
    Epoch::ForceUpdateGlobalResetTime();
}

void App::ConnectAttribution() {
    // This runs at start and again on every resume, so the service receives Connect and OptIn
    // repeatedly within one session.
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) return;
    if (auto& attribution = engine->Services().attribution) {
        attribution->Connect(AttributionKey());
        attribution->OptIn();
    }
}

}  // namespace archipel
