/*
 * Plays one music track at a time and pooled sound effects through a replaceable backend, and
 * turns volume levels into mixer decibels. Starting music while a track plays fades that track
 * out, stops it and starts over; the new clip then begins at volume 0 and gets a timer for its
 * end. That timer only raises a flag, which LateUpdate turns into the next playlist track. Effect
 * players move from the idle list to the in-use list when played, and a repeating routine brings
 * them back. Window events switch the music snapshot and the ambient level.
 */
#include "core/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/audio/AudioWrapper.h"
#include "core/audio/RecordingAudioBackend.h"
#include "core/configs/MasterConfig.h"
#include "core/save/AppSettings.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

void AudioManager::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // Id 0 passes as no playlist, and without a configuration registry the id cannot be checked,
    // so it is accepted.
    if (auto* registry = MasterConfig::Current(); registry && musicEntry.id != 0 && !musicEntry.Get())
        throw engine::FieldError::AtKey("musicEntry",
                                        std::to_string(musicEntry.id) + " is not an AudioEntry");
}

AudioManager* AudioManager::Current() {
    if (!isInitialized || IsDestroyed()) return nullptr;
    return Instance();
}

// The entry comes as a member pointer because the wrapper is looked up only here; callers need
// none of their own, and the sound is dropped when either object is absent.
void AudioManager::PlayWrapperSFX(ConfigRef<AudioEntry> AudioWrapper::*entry, int limit) {
    auto* manager = Current();
    if (!manager || AudioWrapper::IsDestroyed()) return;
    if (auto* wrapper = AudioWrapper::Instance()) manager->PlaySFX((wrapper->*entry).Get(), limit);
}

AudioBackend& AudioManager::Backend() const {
    if (!backend_) {
        if (backendFactory) backend_ = backendFactory();
        // Also covers a factory that returned null, so the dereference below has an object.
        if (!backend_) backend_ = std::make_unique<RecordingAudioBackend>();
    }
    return *backend_;
}

// The running fade is killed first, since its setter would go on writing the old player id into
// the new backend. Passing null makes LoadVolumes, through Backend(), create one again.
void AudioManager::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Players belong to the backend that made them.
    musicFade_.Kill();
    musicSource = 0;
    sfxSources.clear();
    sfxSourcesInUse.clear();
    backend_ = std::move(backend);
    LoadVolumes();
}

// Level 10 gives 0 dB, 5 about -6 dB and 1 gives -20 dB; levels above 10 count as 10.
float AudioManager::LevelToDecibels(float level) {
    // The negated comparison also treats NaN as silent.
    if (!(level > 0.f)) return kSilentDecibels;
    const float clamped = std::min(level, kMaxVolumeLevel);
    return std::max(kSilentDecibels, 20.f * std::log10(clamped / kMaxVolumeLevel));
}

// Reverses LevelToDecibels: -20 dB gives 1, -80 dB or less gives 0, and anything above 0 dB is
// held at 10.
float AudioManager::DecibelsToLevel(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0.f;
    return std::clamp(kMaxVolumeLevel * std::pow(10.f, decibels / 20.f), 0.f, kMaxVolumeLevel);
}

void AudioManager::Awake() {
    Backend();
    LoadVolumes();
    // Registers this object as the instance.
    (void)Instance();
    // The hook captures no manager; PlayWrapperSFX looks it up at each call.
    UIWindow::soundPlayer = [](bool opened) {
        PlayWrapperSFX(opened ? &AudioWrapper::windowOpen : &AudioWrapper::windowClosed);
    };
}

void AudioManager::OnEnable() {
    subscriptions_.Add(Events::OnWindowOpen, [this](WindowID) { UpdatePanelMix(); });
    subscriptions_.Add(Events::OnWindowClosed, [this](WindowID) { UpdatePanelMix(); });
    // OnDisable does not stop the routine, so without this check enabling again could leave two
    // passes running.
    if (!engine().Routines().IsRunning(poolRoutine_)) poolRoutine_ = StartRoutine(PoolRoutine());
}

void AudioManager::OnDisable() {
    subscriptions_.Clear();
}

void AudioManager::OnDestroy() {
    musicFade_.Kill();
    RemoveMusicTimer();
    UIWindow::soundPlayer = nullptr;
    Singleton<AudioManager>::OnDestroy();
}

void AudioManager::LateUpdate() {
    if (!musicTrackEnded_) return;
    // Cleared before the handler runs, so a playlist that cannot start is not tried again every
    // frame.
    musicTrackEnded_ = false;
    OnMusicCompleted();
}

engine::Routine AudioManager::PoolRoutine() {
    while (!engine().HasQuit()) {
        co_await engine::Seconds{kPoolPassSeconds};
        ReturnIdleSources();
    }
}

void AudioManager::ReturnIdleSources() {
    auto& backend = Backend();
    // Walks backwards so that erasing an element does not shift the ones still to be visited.
    for (size_t i = sfxSourcesInUse.size(); i-- > 0;) {
        const AudioSourceId source = sfxSourcesInUse[i];
        if (backend.IsPlaying(source)) continue;
        sfxSourcesInUse.erase(sfxSourcesInUse.begin() + static_cast<std::ptrdiff_t>(i));
        sfxSources.push_back(source);
    }
}

void AudioManager::PlaySFX(const AudioEntry* entry, int limit) {
    if (!entry) return;
    // The limit counts every assigned player, whatever sound it plays, including finished ones
    // that the pool pass has not yet returned.
    if (limit > 0 && static_cast<int>(sfxSourcesInUse.size()) >= limit) return;
    auto& backend = Backend();
    AudioSourceId source = 0;
    if (!sfxSources.empty()) {
        source = sfxSources.back();
        sfxSources.pop_back();
    } else {
        source = backend.CreateSource(sfxGroup);
    }
    const std::string* clip = entry->RandomClip();
    const float pitch = entry->RandomPitch();
    // Without a clip the player plays nothing but stays assigned until the next pool pass.
    if (clip) backend.Play(source, *clip, entry->volume, pitch, false);
    sfxSourcesInUse.push_back(source);
}

void AudioManager::PlayMusic(const AudioEntry* entry, double fadeDuration) {
    StartMusic(entry, fadeDuration, false);
}

void AudioManager::PlayNextMusicTrack(double fadeDuration) {
    StartMusic(musicEntry.Get(), fadeDuration, true);
}

void AudioManager::StartMusic(const AudioEntry* entry, double fadeDuration, bool nextTrack) {
    if (!entry || entry->clips.empty()) {
        Log::Err("Audio entry has no clips!");
        return;
    }
    auto& backend = Backend();
    if (musicSource == 0) musicSource = backend.CreateSource(musicGroup);
    // Removed before the fade below, or the old track's timer could end during the switch and ask
    // for another track.
    RemoveMusicTimer();

    if (backend.IsPlaying(musicSource)) {
        if (nextTrack) Log::Msg("Fading current music track to play next track");
        // When the fade ends, the player is stopped and this method runs again, now passing the
        // check above. The entry is held as a plain pointer, so it must outlive the fade.
        FadeMusicTo(0.f, kTrackSwitchFadeSeconds, [this, entry, fadeDuration, nextTrack] {
            Backend().Stop(musicSource);
            StartMusic(entry, fadeDuration, nextTrack);
        });
        return;
    }

    std::string clip;
    if (nextTrack) {
        // The index is wrapped when used, not when advanced: with three clips, 3 becomes 0 here.
        if (currentMusicClipIndex < 0 || currentMusicClipIndex >= static_cast<int32_t>(entry->clips.size()))
            currentMusicClipIndex = 0;
        clip = entry->clips[static_cast<size_t>(currentMusicClipIndex)];
        Log::Msg("Playing next music tack with index: " + std::to_string(currentMusicClipIndex));
        // Advanced before the clip is loaded, so after a failed load the next request tries the
        // following clip.
        ++currentMusicClipIndex;
    } else {
        // RandomClip returns null only for an empty list, which was refused at the top.
        clip = *entry->RandomClip();
    }
    const float pitch = entry->RandomPitch();
    const auto length = backend.LoadClip(clip);
    if (!length) {
        // Without a length there is no end to wait for; the music stays silent rather than skipping
        // through the playlist every frame.
        Log::Err("Cannot load the music clip '" + clip + "'");
        return;
    }
    // Starts silent because FadeMusicTo takes the player's current volume as its starting point.
    backend.Play(musicSource, clip, 0.f, pitch, false);
    FadeMusicTo(entry->volume, fadeDuration, nullptr);
    // The next track starts about a second before this clip ends.
    // Clamped: a broken clip header must not give a length that no timestamp can hold.
    const auto seconds = static_cast<int64_t>(std::nearbyint(std::clamp(*length, 0.0, 1e9)));
    // A clip of 10.4 seconds rounds to 10 and gets a duration of 9.
    RegisterMusicTimer(Epoch::TimestampFromDuration(seconds - 1));
}

void AudioManager::FadeMusicTo(float volume, double seconds, std::function<void()> onComplete) {
    musicFade_.Kill();
    auto& backend = Backend();
    // Zero, negative or NaN seconds set the volume at once and run the completion inside this
    // call.
    if (!(seconds > 0.0)) {
        backend.SetVolume(musicSource, volume);
        if (onComplete) onComplete();
        return;
    }
    // Copied so that the fade keeps to the player it began on, even if musicSource changes.
    const AudioSourceId source = musicSource;
    musicFade_ = engine()
                     .Tweens()
                     .Value(backend.Volume(source), volume, seconds,
                            [this, source](float v) { Backend().SetVolume(source, v); })
                     .SetEase(engine::Ease::Linear)
                     .SetLink(InstanceId());
    if (onComplete) musicFade_.OnComplete(std::move(onComplete));
}

void AudioManager::FadeOutMusicAndPause(double duration) {
    if (musicSource == 0) return;
    // A paused track has no end to wait for.
    RemoveMusicTimer();
    FadeMusicTo(0.f, duration, [this] { Backend().Stop(musicSource); });
}

void AudioManager::RemoveMusicTimer() {
    // Drops an end already signalled, which would otherwise start the next track after the caller
    // changed or stopped the music.
    musicTrackEnded_ = false;
    if (!App::Timers) return;
    auto& timers = *App::Timers;
    // The timer may still be queued for adding or already be registered, so both places are
    // cleared.
    std::erase_if(timers.timersToAdd, [](const Timer& t) { return t.id == MUSIC_TIMER_ID; });
    if (timers.HasTimer(MUSIC_TIMER_ID)) timers.Remove(MUSIC_TIMER_ID);
}

void AudioManager::RegisterMusicTimer(int64_t endTimestamp) {
    if (!App::Timers) {
        Log::Wrn("[AudioManager] No timers: the playlist will not move on");
        return;
    }
    auto& timers = *App::Timers;
    // A removal still waiting for the end of the timers' tick must not take the new timer along.
    std::erase(timers.oldTimers, MUSIC_TIMER_ID);
    // The callback holds a Ref and checks it, so a timer that outlives the manager does nothing.
    engine::Ref<AudioManager> self(this);
    timers.AddOrUpdate(MUSIC_TIMER_ID, endTimestamp, false, nullptr, [self] {
        if (auto* manager = self.Get()) manager->musicTrackEnded_ = true;
    });
}

void AudioManager::OnMusicCompleted() {
    Log::Msg("Music track completed");
    // If the old clip is still in its last second, it first fades out over 0.2 seconds; the new
    // one then fades in over 1 second.
    PlayNextMusicTrack(1.0);
}

void AudioManager::UpdatePanelMix() {
    auto& backend = Backend();
    auto* windows = WindowManager::Instance();
    if (windows && windows->IsAnyTypeOpened(WindowType::Panel)) {
        backend.SetMixerVolume(ambientMixer, kAmbientInPanelsDecibels);
        backend.TransitionTo(musicInPanelsSnap, kSnapshotTransitionSeconds);
    } else {
        // Taken from the stored setting, because the mixer's own value was overwritten while a
        // panel was open.
        backend.SetMixerVolume(ambientMixer, LevelToDecibels(AppSettings::AmbientVolume()));
        backend.TransitionTo(musicNormalSnap, kSnapshotTransitionSeconds);
    }
}

// The setting is handed the level as given; only the conversion limits it, so 12 is passed on as
// 12 but sounds at 0 dB.
void AudioManager::SetMusicVolume(float level) {
    AppSettings::SetMusicVolume(level);
    Backend().SetMixerVolume(musicMixer, LevelToDecibels(level));
}

void AudioManager::SetSFXVolume(float level) {
    AppSettings::SetSoundsVolume(level);
    Backend().SetMixerVolume(sfxMixer, LevelToDecibels(level));
}

void AudioManager::SetAmbientVolume(float level) {
    AppSettings::SetAmbientVolume(level);
    Backend().SetMixerVolume(ambientMixer, LevelToDecibels(level));
}

float AudioManager::MusicVolume() const {
    return DecibelsToLevel(Backend().MixerVolume(musicMixer));
}

float AudioManager::SoundVolume() const {
    return DecibelsToLevel(Backend().MixerVolume(sfxMixer));
}

float AudioManager::AmbientVolume() const {
    return DecibelsToLevel(Backend().MixerVolume(ambientMixer));
}

void AudioManager::Mute(bool mute) {
    Backend().SetMixerVolume(masterMixer, mute ? kSilentDecibels : 0.f);
}

bool AudioManager::IsMuted() const {
    return Backend().MixerVolume(masterMixer) <= kSilentDecibels;
}

// The master channel is left out, so applying the levels does not lift a mute.
void AudioManager::LoadVolumes() {
    auto& backend = Backend();
    backend.SetMixerVolume(musicMixer, LevelToDecibels(AppSettings::MusicVolume()));
    backend.SetMixerVolume(sfxMixer, LevelToDecibels(AppSettings::SoundsVolume()));
    backend.SetMixerVolume(ambientMixer, LevelToDecibels(AppSettings::AmbientVolume()));
}

}  // namespace archipel
