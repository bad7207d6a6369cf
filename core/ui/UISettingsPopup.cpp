#include "core/ui/UISettingsPopup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/language/Lang.h"
#include "core/save/AppSettings.h"

namespace archipel {

namespace {

using Args = std::vector<std::string>;

float LevelArg(const Args& args) {
    if (args.size() != 1) throw std::invalid_argument("expected one level from 0 to 10");
    float level = 0.f;
    try {
        size_t used = 0;
        level = std::stof(args[0], &used);
        if (used != args[0].size()) throw std::invalid_argument("");
    } catch (const std::exception&) {
        throw std::invalid_argument("expected a level from 0 to 10, not '" + args[0] + "'");
    }
    if (!std::isfinite(level)) throw std::invalid_argument("expected a level from 0 to 10");
    return level;
}

bool SwitchArg(const Args& args, bool current) {
    if (args.empty()) return !current;
    if (args.size() == 1 && (args[0] == "on" || args[0] == "true" || args[0] == "1")) return true;
    if (args.size() == 1 && (args[0] == "off" || args[0] == "false" || args[0] == "0")) return false;
    throw std::invalid_argument("expected on or off");
}

float Clamp(float level) {
    return std::clamp(level, 0.f, UISettingsPopup::kMaxLevel);
}

}  // namespace

UISettingsPopup::UISettingsPopup() {
    AddButton(
        "Music", [this](const Args& args) { OnMusicChanged(LevelArg(args)); }, "Music");
    AddButton(
        "Sounds", [this](const Args& args) { OnSoundsChanged(LevelArg(args)); }, "Sounds");
    AddButton(
        "Ambient", [this](const Args& args) { OnAmbientChanged(LevelArg(args)); }, "Ambient");
    AddButton(
        "Notifications",
        [this](const Args& args) { OnNotificationsChanged(SwitchArg(args, tglNotifications)); },
        "Notifications");
    AddButton(
        "Vibrations", [this](const Args& args) { OnVibrationsChanged(SwitchArg(args, tglVibrations)); },
        "Vibrations");
    AddButton(
        "PersonalisedAds",
        [this](const Args& args) { OnPersonalisedAdsChanged(SwitchArg(args, tglPersonalisedAds)); },
        "Personalised ads");
    AddButton(
        "Community", [this](const Args&) { OnClickCommunity(); }, "Join our community");
}

void UISettingsPopup::OnEnable() {
    UIWindow::OnEnable();
    Refresh();
}

void UISettingsPopup::Refresh() {
    musicSlider = AppSettings::MusicVolume();
    soundsSlider = AppSettings::SoundsVolume();
    ambientSlider = AppSettings::AmbientVolume();
    tglNotifications = AppSettings::NotificationsEnabled();
    tglVibrations = AppSettings::VibrationsEnabled();
    tglPersonalisedAds = AppSettings::PersonalisedAds();
    // The labels in the current language.
    static constexpr std::pair<const char*, const char*> kLabels[] = {{"Music", "Music"},
                                                                      {"Sounds", "Sounds"},
                                                                      {"Ambient", "Ambient"},
                                                                      {"Notifications", "Notifications"},
                                                                      {"Vibrations", "Vibrations"},
                                                                      {"PersonalisedAds", "Personalised ads"},
                                                                      {"Community", "Join our community"}};
    for (const auto& [name, key] : kLabels)
        if (auto* button = FindButton(name)) button->label = Lang::GetText(key);
}

void UISettingsPopup::OnMusicChanged(float level) {
    musicSlider = Clamp(level);
    if (auto* audio = AudioManager::Current())
        audio->SetMusicVolume(musicSlider);
    else
        AppSettings::SetMusicVolume(musicSlider);
}

void UISettingsPopup::OnSoundsChanged(float level) {
    soundsSlider = Clamp(level);
    if (auto* audio = AudioManager::Current())
        audio->SetSFXVolume(soundsSlider);
    else
        AppSettings::SetSoundsVolume(soundsSlider);
}

void UISettingsPopup::OnAmbientChanged(float level) {
    ambientSlider = Clamp(level);
    if (auto* audio = AudioManager::Current())
        audio->SetAmbientVolume(ambientSlider);
    else
        AppSettings::SetAmbientVolume(ambientSlider);
}

void UISettingsPopup::OnNotificationsChanged(bool on) {
    tglNotifications = on;
    AppSettings::SetNotificationsEnabled(on);
}

void UISettingsPopup::OnVibrationsChanged(bool on) {
    tglVibrations = on;
    AppSettings::SetVibrationsEnabled(on);
}

void UISettingsPopup::OnPersonalisedAdsChanged(bool on) {
    tglPersonalisedAds = on;
    AppSettings::SetPersonalisedAds(on);
}

void UISettingsPopup::OnClickCommunity() {
    if (communityLink.empty()) {
        Log::Wrn("Settings: no community link is set");
        return;
    }
    if (openLink)
        openLink(communityLink);
    else
        Log::Msg("Open link: " + communityLink);
}

nlohmann::ordered_json UISettingsPopup::Describe() const {
    auto out = UIWindow::Describe();
    out["title"] = Lang::GetText("Settings");
    out["music"] = musicSlider;
    out["sounds"] = soundsSlider;
    out["ambient"] = ambientSlider;
    out["notifications"] = tglNotifications;
    out["vibrations"] = tglVibrations;
    out["personalisedAds"] = tglPersonalisedAds;
    return out;
}

}  // namespace archipel
