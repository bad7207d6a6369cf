#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Singleton.h"

namespace archipel {

namespace engine {
struct ScheduledNotification;
}

class ConfigManager;
class BalanceConfig;
class ItemDatabase;
class TimersManager;
class NotificationManager;
class InputManager;
class WindowManager;
class AudioManager;
class SaveManager;
class Player;

// The application root: builds the global services once, drives the per-frame tick with its
// autosave and play-time timers, and reacts to the application pausing, resuming and quitting.
class App : public Singleton<App> {
public:
    static int64_t gameStartedTimestamp;
    static ConfigManager* Configs;
    static BalanceConfig* balance;
    static std::unique_ptr<TimersManager> Timers;
    static std::unique_ptr<ItemDatabase> Items;
    static std::unique_ptr<NotificationManager> Notifications;
    static InputManager* Input;
    static WindowManager* Windows;
    static AudioManager* Audio;
    static ::archipel::SaveManager* SaveManager;
    static std::unique_ptr<::archipel::Player> Player;

    // scene-set: shifts the daily reset time
    int32_t globalRestTimestampOffset = 0;
    // seconds since the last autosave and since the last play-time event
    double autoSaveTimer = 0.0;
    double analyticsTimer = 0.0;

    static void Save();
    // An expedition with at least this much time left gets a reminder when the player leaves.
    static constexpr int64_t kExpeditionReminderSeconds = 3600;

    // Replaces the scheduled reminders with those for a player leaving now.
    static void ScheduleNotification();
    // The reminders for a player leaving at `now`: the offline income in 23 and 47 hours, and the
    // running expedition with the most time left when it has at least an hour to go.
    static std::vector<engine::ScheduledNotification> PlannedReminders(int64_t now);
    static void UpdatePlayerResetTime();
    static void ConnectAttribution();

    // The scene offset of the daily reset, 0 while no application object exists.
    static int32_t GlobalRestTimestampOffset();
    // The attribution key is a setting of the build (ARCHIPEL_ATTRIBUTION_KEY), never a constant.
    static std::string AttributionKey();

    template <class V>
    void Fields(V& v) {
        v("globalRestTimestampOffset", globalRestTimestampOffset);
    }
    static void ResetStatic();

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

}  // namespace archipel
