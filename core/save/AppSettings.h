/*
 * Ties each setting to one fixed key of AppPrefs and to a default for a key not yet stored. Getter
 * and setter use the same key and value type, which keeps the storage form equal both ways. Values
 * pass through without a range check, and no setter calls AppPrefs::Save.
 */
#pragma once

#include <cstdint>

#include "core/save/AppPrefs.h"

namespace archipel {

// The device settings: each getter reads the store, each setter writes at once.
class AppSettings {
public:
    // These texts are the stored keys: after a change to one, the saved value is no longer found
    // and the setting reads as its default.
    static constexpr const char* kPersonalisedAds = "personalised_ads";
    static constexpr const char* kVibrationsEnabled = "vibrations_enabled";
    static constexpr const char* kMusicVolume = "music_volume";
    static constexpr const char* kNotificationsEnabled = "notifications_enabled";
    static constexpr const char* kAmbientVolume = "ambient_volume";
    static constexpr const char* kSoundsVolume = "sounds_volume";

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
