#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/Event.h"
#include "core/app/Singleton.h"
#include "core/audio/AudioBackend.h"
#include "core/audio/AudioEntry.h"
#include "core/configs/ConfigRef.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace archipel {

class AudioWrapper;

// Music and sound effects: one music track at a time with fades and a playlist that moves on by a
// countdown timer, a pool of reused effect players, and the mixer levels of the music, effects,
// ambient and master channels. It sits on the application object for the whole run.
//
// Volume settings are levels from 0 (silent) to kMaxVolumeLevel; the mixer takes decibels.
class AudioManager : public Singleton<AudioManager> {
public:
    static constexpr uint64_t MUSIC_TIMER_ID = 899090;
    static constexpr float kMaxVolumeLevel = 10.f;
    static constexpr float kSilentDecibels = -80.f;
    static constexpr float kAmbientInPanelsDecibels = -30.f;
    static constexpr double kPoolPassSeconds = 0.2;
    static constexpr double kTrackSwitchFadeSeconds = 0.2;
    static constexpr double kSnapshotTransitionSeconds = 0.1;

    // The channels of the engine's mixer whose "volume" the manager sets, the groups music and
    // effects play into, and the two snapshots of the music mix.
    static constexpr AudioMixer musicMixer = AudioMixer::Music;
    static constexpr AudioMixer sfxMixer = AudioMixer::Sfx;
    static constexpr AudioMixer ambientMixer = AudioMixer::Ambient;
    static constexpr AudioMixer masterMixer = AudioMixer::Master;
    static constexpr AudioGroup musicGroup = AudioGroup::Music;
    static constexpr AudioGroup sfxGroup = AudioGroup::Sfx;
    static constexpr MusicSnapshot musicNormalSnap = MusicSnapshot::Normal;
    static constexpr MusicSnapshot musicInPanelsSnap = MusicSnapshot::InPanels;

    // Makes the backend of a new manager (the desktop sets a playing one); by default a
    // recording backend that plays nothing.
    static inline std::function<std::unique_ptr<AudioBackend>()> backendFactory;

    // The background music playlist (authored "musicEntry": an AudioEntry id).
    ConfigRef<AudioEntry> musicEntry;
    // The music player, created on first use (0 until then).
    AudioSourceId musicSource = 0;
    // Idle effect players (a stack: the last returned is reused first) and assigned ones.
    std::vector<AudioSourceId> sfxSources;
    std::vector<AudioSourceId> sfxSourcesInUse;
    // The next playlist position.
    int32_t currentMusicClipIndex = 0;

    template <class V>
    void Fields(V& v) {
        v("musicEntry", musicEntry);
    }
    void Load(const nlohmann::json& fields) override;

    // The manager once it exists, nothing before it was created or after the application quit.
    static AudioManager* Current();
    // Plays a catalogue sound (AudioWrapper::buttonClick, ...) as an effect when both exist.
    static void PlayWrapperSFX(ConfigRef<AudioEntry> AudioWrapper::*entry, int limit = 0);

    // Plays a random clip of `entry` as music, fading in over `fadeDuration` seconds; a playing
    // track first fades out over 0.2 s.
    void PlayMusic(const AudioEntry* entry, double fadeDuration);
    // The same with the next clip of the playlist, in order.
    void PlayNextMusicTrack(double fadeDuration);
    // Fades the music to silence over `duration` seconds, then stops it.
    void FadeOutMusicAndPause(double duration);
    // Plays a sound effect; with `limit` > 0 it is dropped while that many effect players are busy.
    void PlaySFX(const AudioEntry* entry, int limit = 0);

    // Store the setting and apply it to the channel.
    void SetMusicVolume(float level);
    void SetSFXVolume(float level);
    void SetAmbientVolume(float level);
    // The channels' levels, read back from the mixer.
    float MusicVolume() const;
    float SoundVolume() const;
    float AmbientVolume() const;
    // The master channel to -80 dB (muted) or 0 dB; the channel levels stay.
    void Mute(bool mute);
    bool IsMuted() const;
    // Applies the stored music, effects and ambient levels.
    void LoadVolumes();

    // The pool pass: every effect player that stopped goes back to the idle stack.
    void ReturnIdleSources();

    AudioBackend& Backend() const;
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    static float LevelToDecibels(float level);
    static float DecibelsToLevel(float decibels);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void StartMusic(const AudioEntry* entry, double fadeDuration, bool nextTrack);
    void FadeMusicTo(float volume, double seconds, std::function<void()> onComplete);
    void RemoveMusicTimer();
    void RegisterMusicTimer(int64_t endTimestamp);
    void OnMusicCompleted();
    void UpdatePanelMix();
    engine::Routine PoolRoutine();

    // Made on first use, so that a manager is never without one.
    mutable std::unique_ptr<AudioBackend> backend_;
    engine::Tween musicFade_;
    engine::RoutineHandle poolRoutine_;
    Subscriptions subscriptions_;
    // Set by the music timer's end and handled after the frame's updates, so that the next
    // track's timer is not registered while the timers manager is still finishing the old one.
    bool musicTrackEnded_ = false;
};

}  // namespace archipel
