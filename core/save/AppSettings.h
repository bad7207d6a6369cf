#pragma once

#include <cstdint>
#include <string>

#include "core/save/AppPrefs.h"

namespace archipel {

// The device settings: each getter reads the store, each setter writes at once. The keys are kept
// as texts, so reading a setting (the vibration switch, at every worker sent) builds none.
class AppSettings {
public:
    static inline const std::string kPersonalisedAds = "personalised_ads";
    static inline const std::string kVibrationsEnabled = "vibrations_enabled";
    static inline const std::string kMusicVolume = "music_volume";
    static inline const std::string kNotificationsEnabled = "notifications_enabled";
    static inline const std::string kAmbientVolume = "ambient_volume";
    static inline const std::string kSoundsVolume = "sounds_volume";

    static bool PersonalisedAds() { return AppPrefs::Get<bool>(kPersonalisedAds, true); }
    static void SetPersonalisedAds(bool value) { AppPrefs::Set(kPersonalisedAds, value); }
    static bool VibrationsEnabled() { return AppPrefs::Get<bool>(kVibrationsEnabled, true); }
    static void SetVibrationsEnabled(bool value) { AppPrefs::Set(kVibrationsEnabled, value); }
    static bool NotificationsEnabled() { return AppPrefs::Get<bool>(kNotificationsEnabled, true); }
    static void SetNotificationsEnabled(bool value) { AppPrefs::Set(kNotificationsEnabled, value); }
    // The 9 stands in only while the key is absent; a stored 0 is returned as 0.
    static float MusicVolume() { return AppPrefs::Get<float>(kMusicVolume, 9.f); }
    static void SetMusicVolume(float value) { AppPrefs::Set(kMusicVolume, value); }
    static float AmbientVolume() { return AppPrefs::Get<float>(kAmbientVolume, 9.f); }
    static void SetAmbientVolume(float value) { AppPrefs::Set(kAmbientVolume, value); }
    static float SoundsVolume() { return AppPrefs::Get<float>(kSoundsVolume, 9.f); }
    static void SetSoundsVolume(float value) { AppPrefs::Set(kSoundsVolume, value); }
};

}  // namespace archipel
