/*
 * Checks the volume side of the audio: how setting levels from 0 to 10 become decibels, how they
 * are stored and applied per channel, and how open windows change the mix. The first tests work on
 * the conversion and on a manager from the shared fixture. The window tests load real windows, an
 * AudioManager and an AudioWrapper into a scene, then open and close windows and read the effect
 * from the recording backend. Muting works on the master and the settings on their own channels,
 * so the two don't disturb each other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/audio/AudioModule.h"
#include "core/audio/AudioWrapper.h"
#include "core/save/AppSettings.h"
#include "core/ui/UIComponents.h"
#include "core/ui/WindowManager.h"
#include "tests/core/audio/AudioTestFixture.h"
#include "tests/core/ui/UITestScene.h"

namespace archipel {
namespace audio_mixer_test {

using audiotest::AudioTest;

// The expected curve: 10 gives 0 dB, 5 about -6.02 and 1 gives -20. Use it only for levels above
// zero, as the logarithm of 0 is minus infinity; the cases for silence spell out -80 instead.
float Db(float level) {
    return 20.f * std::log10(level / 10.f);
}

TEST(AudioLevels, SettingLevelsMapToDecibelsAndBack) {
    struct Case {
        float level;
        float decibels;
    };
    // The last cases lie outside the curve: -3 counts as silence, 25 is held at the 0 dB of level
    // 10, and 0.0001 would give -100 dB but stops at the floor of -80.
    for (const auto& c : {Case{10.f, 0.f}, Case{9.f, Db(9.f)}, Case{5.f, Db(5.f)}, Case{1.f, -20.f},
                          Case{0.f, -80.f}, Case{-3.f, -80.f}, Case{25.f, 0.f}, Case{0.0001f, -80.f}}) {
        EXPECT_NEAR(AudioManager::LevelToDecibels(c.level), c.decibels, 1e-4) << c.level;
    }
    // Only levels inside the range survive the way there and back; clamped ones such as 25 would
    // return as 10.
    for (float level : {0.f, 0.5f, 3.f, 9.f, 10.f})
        EXPECT_NEAR(AudioManager::DecibelsToLevel(AudioManager::LevelToDecibels(level)), level, 1e-4)
            << level;
    // By the formula alone -80 dB would come back as 0.001; the floor and anything below it must
    // read as exactly 0.
    EXPECT_EQ(AudioManager::DecibelsToLevel(-80.f), 0.f);
    EXPECT_EQ(AudioManager::DecibelsToLevel(-120.f), 0.f);
}

TEST_F(AudioTest, TheStoredLevelsAreAppliedWhenTheManagerIsCreated) {
    // Stored before the first call of Manager(), so the values have to come from the settings and
    // not from a setter.
    AppSettings::SetMusicVolume(5.f);
    AppSettings::SetSoundsVolume(10.f);
    AppSettings::SetAmbientVolume(0.f);
    auto& audio = Manager();
    EXPECT_NEAR(Backend().MixerVolume(AudioMixer::Music), Db(5.f), 1e-4);
    EXPECT_NEAR(Backend().MixerVolume(AudioMixer::Sfx), 0.f, 1e-4);
    EXPECT_EQ(Backend().MixerVolume(AudioMixer::Ambient), -80.f);
    EXPECT_EQ(Backend().MixerVolume(AudioMixer::Master), 0.f);
    EXPECT_NEAR(audio.MusicVolume(), 5.f, 1e-4);
    EXPECT_NEAR(audio.SoundVolume(), 10.f, 1e-4);
    EXPECT_EQ(audio.AmbientVolume(), 0.f);
}

TEST_F(AudioTest, WithNothingStoredEveryChannelStartsAtTheDefaultLevel) {
    auto& audio = Manager();
    EXPECT_NEAR(audio.MusicVolume(), 9.f, 1e-4);
    EXPECT_NEAR(audio.SoundVolume(), 9.f, 1e-4);
    EXPECT_NEAR(audio.AmbientVolume(), 9.f, 1e-4);
}

TEST_F(AudioTest, SettingALevelStoresItAndAppliesItToItsChannelOnly) {
    auto& audio = Manager();
    // Three different levels, so that two channels mixed up would show in the checks below.
    audio.SetMusicVolume(2.f);
    audio.SetSFXVolume(4.f);
    audio.SetAmbientVolume(6.f);
    EXPECT_EQ(AppSettings::MusicVolume(), 2.f);
    EXPECT_EQ(AppSettings::SoundsVolume(), 4.f);
    EXPECT_EQ(AppSettings::AmbientVolume(), 6.f);
    EXPECT_NEAR(audio.MusicVolume(), 2.f, 1e-4);
    EXPECT_NEAR(audio.SoundVolume(), 4.f, 1e-4);
    EXPECT_NEAR(audio.AmbientVolume(), 6.f, 1e-4);
    EXPECT_EQ(Backend().MixerVolume(AudioMixer::Master), 0.f);
}

TEST_F(AudioTest, MutingSilencesTheMasterAndLeavesTheChannelsAlone) {
    auto& audio = Manager();
    audio.SetMusicVolume(3.f);
    audio.Mute(true);
    EXPECT_TRUE(audio.IsMuted());
    EXPECT_EQ(Backend().MixerVolume(AudioMixer::Master), -80.f);
    // The channel keeps its level under the mute, so unmuting only has to bring the master back to
    // 0 dB.
    EXPECT_NEAR(audio.MusicVolume(), 3.f, 1e-4);
    audio.Mute(false);
    EXPECT_FALSE(audio.IsMuted());
    EXPECT_EQ(Backend().MixerVolume(AudioMixer::Master), 0.f);
    EXPECT_NEAR(audio.MusicVolume(), 3.f, 1e-4);
    EXPECT_NEAR(audio.SoundVolume(), 9.f, 1e-4);
}

// --- the panel mix and the window sounds, with real windows

class AudioWindowsTest : public uitest::UISceneTest {
protected:
    // The order matters: the component types are registered and the registry is made current with
    // entries 1 and 2 before the scene loads, because the wrapper in it refers to those ids. The
    // windows are built first, then the audio scene.
    AudioWindowsTest() {
        RegisterAudioComponents(engine.Factory());
        App::Timers = std::make_unique<TimersManager>();
        MasterConfig::SetCurrent(&registry);
        auto add = [&](uint64_t id, const char* clip) {
            auto entry = std::make_unique<AudioEntry>();
            entry->id = id;
            entry->name = clip;
            // The entry has a single clip named like itself, so the list of played clips tells
            // directly which sound was chosen.
            entry->clips = {clip};
            EXPECT_FALSE(registry.Add(std::move(entry)));
        };
        add(1, "open.wav");
        add(2, "closed.wav");
        Build({uitest::Window("ShopPanel", "Panel"), uitest::Window("Quests", "Panel"),
               uitest::Window("ConfirmPopup", "Popup"), uitest::Window("StorageWidget", "Widget")});
        auto error = engine.LoadSceneFromDocument("Sounds", nlohmann::json::parse(R"({"objects":[
                {"name":"Audio","components":[{"type":"AudioManager"}]},
                {"name":"Wrapper","components":[{"type":"AudioWrapper","windowOpen":1,"windowClosed":2}]}]})"),
                                                  "test");
        EXPECT_FALSE(error) << *error;
        audio = AudioManager::Current();
        EXPECT_NE(audio, nullptr);
        backend = dynamic_cast<RecordingAudioBackend*>(&audio->Backend());
        backend->SetClipLength("open.wav", 0.1);
        backend->SetClipLength("closed.wav", 0.1);
        // Forgets what the manager did while starting, so the tests see only calls caused by their
        // own windows.
        backend->ClearCalls();
    }

    float Ambient() { return backend->MixerVolume(AudioMixer::Ambient); }

    MasterConfig registry;
    AudioManager* audio = nullptr;
    RecordingAudioBackend* backend = nullptr;
};

TEST_F(AudioWindowsTest, AnOpenPanelSoftensTheAmbientAndSwitchesTheMusicMix) {
    AppSettings::SetAmbientVolume(5.f);
    auto& windows = *WindowManager::Instance();
    ASSERT_TRUE(windows.Open(WindowID::ShopPanel));
    // While a panel is open the ambient sits at a fixed -30 dB instead of the roughly -6 dB of the
    // stored level 5.
    EXPECT_EQ(Ambient(), -30.f);
    EXPECT_EQ(backend->Snapshot(), MusicSnapshot::InPanels);
    ASSERT_FALSE(backend->Calls().empty());
    EXPECT_FLOAT_EQ(backend->Calls().back().value, 0.1f) << "the snapshot moves in 0.1 s";

    ASSERT_TRUE(windows.Open(WindowID::ConfirmPopup));
    EXPECT_EQ(backend->Snapshot(), MusicSnapshot::InPanels) << "a popup over a panel keeps the mix";
    ASSERT_TRUE(windows.Open(WindowID::Quests));  // replaces the shop panel and the popup
    // Going from one panel straight to another must not end in the normal mix, although the first
    // panel closes on the way.
    EXPECT_EQ(Ambient(), -30.f);
    EXPECT_EQ(backend->Snapshot(), MusicSnapshot::InPanels);

    windows.Close(WindowID::Quests, true);
    EXPECT_NEAR(Ambient(), Db(5.f), 1e-4) << "the stored ambient level comes back";
    EXPECT_EQ(backend->Snapshot(), MusicSnapshot::Normal);
}

TEST_F(AudioWindowsTest, PopupsAndWidgetsAloneLeaveTheNormalMix) {
    auto& windows = *WindowManager::Instance();
    ASSERT_TRUE(windows.Open(WindowID::ConfirmPopup));
    ASSERT_TRUE(windows.Open(WindowID::StorageWidget));
    EXPECT_EQ(backend->Snapshot(), MusicSnapshot::Normal);
    // With nothing stored the level is the default 9, about -0.92 dB; a softened ambient would
    // read -30.
    EXPECT_NEAR(Ambient(), Db(9.f), 1e-4);
}

TEST_F(AudioWindowsTest, WindowsPlayTheCatalogueSoundsExceptWidgets) {
    auto& windows = *WindowManager::Instance();
    ASSERT_TRUE(windows.Open(WindowID::StorageWidget));
    // Checked before the popup opens, so the two sounds below can only belong to the popup.
    EXPECT_TRUE(backend->PlayedClips().empty());
    ASSERT_TRUE(windows.Open(WindowID::ConfirmPopup));
    windows.Close(WindowID::ConfirmPopup, true);
    EXPECT_EQ(backend->PlayedClips(), (std::vector<std::string>{"open.wav", "closed.wav"}));
}

TEST_F(AudioWindowsTest, TheWrapperRefusesIdsThatAreNoAudioEntries) {
    // Id 77 isn't in the registry, so the load must fail with an error that names the field.
    auto error = engine.LoadSceneFromDocument(
        "Bad",
        nlohmann::json::parse(
            R"({"objects":[{"name":"W","components":[{"type":"AudioWrapper","buttonClick":77}]}]})"),
        "bad.json");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("buttonClick"), std::string::npos) << *error;
    auto* wrapper = AudioWrapper::Instance();
    ASSERT_NE(wrapper, nullptr);
    // The refused scene must not take the place of the fixture's wrapper: the instance still
    // resolves windowOpen to entry 1.
    EXPECT_EQ(wrapper->Find("windowOpen"), registry.Get<AudioEntry>(1));
    EXPECT_EQ(wrapper->Find("buttonClick"), nullptr) << "not authored";
    // An unknown name gives null just like a known sound without an entry, so callers can't tell
    // the two apart by the result.
    EXPECT_EQ(wrapper->Find("noSuchSound"), nullptr);
}

}  // namespace
}  // namespace archipel
