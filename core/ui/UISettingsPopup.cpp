/*
 * Shows the stored settings and changes them through named buttons. The constructor lists the
 * buttons; for a setting, the handler parses the argument and calls the matching change method,
 * which updates the member shown and passes the value on to be stored. Refresh copies the stored
 * values into the members each time the popup is enabled. Display and Describe read the members
 * and not AppSettings, so a setting changed elsewhere appears only after the next Refresh.
 */
#include "core/ui/UISettingsPopup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/common/CommandArgs.h"
#include "core/language/Lang.h"
#include "core/save/AppSettings.h"
#include "engine/Engine.h"

namespace archipel {

namespace {

using Args = std::vector<std::string>;

// Any finite level is taken; the setting keeps it within 0 to 10.
float LevelArg(const Args& args) {
    // The count check has to come first, as args[0] is read without a further test.
    CommandArgs::Expect(args, 1, 1, "LEVEL (0 to 10)");
    return CommandArgs::Float(args[0], "LEVEL");
}

// `current` is the popup's own member, so a flip is relative to the state shown, not to a fresh
// read of the stored setting.
bool SwitchArg(const Args& args, bool current) {
    CommandArgs::Expect(args, 0, 1, "[on|off]");
    return args.empty() ? !current : CommandArgs::Switch(args[0], "the switch");
}

// A level of 12 becomes 10 and one of -3 becomes 0.
float Clamp(float level) {
    return std::clamp(level, 0.f, UISettingsPopup::kMaxLevel);
}

}  // namespace

UISettingsPopup::UISettingsPopup() {
    // The first argument is a key: Refresh finds the buttons by it to translate their labels, and
    // Display builds its rows from it, so a rename has to be made in all three places.
    AddButton(
        "Music", [this](const Args& args) { OnMusicChanged(LevelArg(args)); }, "Music");
    AddButton(
        "Sounds", [this](const Args& args) { OnSoundsChanged(LevelArg(args)); }, "Sounds");
    AddButton(
        "Ambient", [this](const Args& args) { OnAmbientChanged(LevelArg(args)); }, "Ambient");
    // The member is read when the button is pressed, not when it is listed, so a press without an
    // argument flips the state of that moment.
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
    // The constructor's labels are untranslated, so they are replaced here; a change of language
    // shows once the popup is refreshed. A name that is not listed is skipped.
    for (const auto& [name, key] : kLabels)
        if (auto* button = FindButton(name)) button->label = Lang::GetText(key);
}

// The clamped level goes both to the member and onward, so what is shown and what is set agree. A
// running AudioManager takes the volume; without one the setting is written directly. Sounds and
// ambient follow the same pattern.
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

// Like the other two switches, this sets the member as well as the stored setting, so Display is
// right without a Refresh.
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
    // Display disables the community button under the same condition, so the two tests belong
    // together.
    if (communityLink.empty()) {
        Log::Wrn("Settings: no community link is set");
        return;
    }
    // An installed openLink handles the link alone; the log line and the engine's link service are
    // used only without it.
    if (openLink) {
        openLink(communityLink);
        return;
    }
    Log::Msg("Open link: " + communityLink);
    if (auto* links = engine().Services().links.get()) links->Open(communityLink);
}

WindowDisplay UISettingsPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::Settings;
    display.title = Lang::GetText("Settings");
    display.closable = FindButton("Close") != nullptr;
    auto slider = [this](const char* name, float level) {
        DisplayRow row;
        row.key = name;
        DisplayButton press = DisplayButtonOf(name);
        // The label is copied before `press` is moved into the control; after the move its text
        // could no longer be relied on.
        row.label = press.label;
        // Rounding is for display only: a level of 7.6 puts the slider at 8 with the text "8",
        // while the member keeps 7.6.
        row.control = DisplayControl::Slider(std::move(press), std::round(level), 0.0, kMaxLevel,
                                             fmt::format("{}", static_cast<int>(std::round(level))));
        return row;
    };
    auto toggle = [this](const char* name, bool on) {
        DisplayRow row;
        row.key = name;
        DisplayButton press = DisplayButtonOf(name);
        // Read before the move below, for the same reason as in the slider row.
        row.label = press.label;
        row.value = Lang::GetText(on ? "On" : "Off");
        row.control = DisplayControl::Toggle(std::move(press), on);
        return row;
    };
    auto& sound = display.Section(Lang::GetText("Sound"));
    sound.rows.push_back(slider("Music", musicSlider));
    sound.rows.push_back(slider("Sounds", soundsSlider));
    sound.rows.push_back(slider("Ambient", ambientSlider));
    auto& game = display.Section(Lang::GetText("Game"));
    game.rows.push_back(toggle("Notifications", tglNotifications));
    game.rows.push_back(toggle("Vibrations", tglVibrations));
    game.rows.push_back(toggle("PersonalisedAds", tglPersonalisedAds));
    DisplayButton community = DisplayButtonOf("Community", DisplayButtonStyle::Secondary);
    // Without a link the button stays visible but disabled, with the reason given.
    if (communityLink.empty()) community.DisabledBecause(Lang::GetText("Coming soon"));
    display.buttons.push_back(std::move(community));
    return display;
}

nlohmann::ordered_json UISettingsPopup::Describe() const {
    auto out = UIWindow::Describe();
    out["title"] = Lang::GetText("Settings");
    // The levels are written as they are held, without the rounding that Display applies.
    out["music"] = musicSlider;
    out["sounds"] = soundsSlider;
    out["ambient"] = ambientSlider;
    out["notifications"] = tglNotifications;
    out["vibrations"] = tglVibrations;
    out["personalisedAds"] = tglPersonalisedAds;
    return out;
}

}  // namespace archipel
