#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace archipel {

// The channels of the audio mixer. Each has a volume in decibels (0 = unchanged, -80 = silent).
enum class AudioMixer : int32_t { Music = 0, Sfx = 1, Ambient = 2, Master = 3 };

// The mixer groups a player can be routed into.
enum class AudioGroup : int32_t { Music = 0, Sfx = 1 };

// The two mixes of the music channel: normal, and softened while a panel is open.
enum class MusicSnapshot : int32_t { Normal = 0, InPanels = 1 };

std::string_view AudioMixerName(AudioMixer mixer);
std::string_view MusicSnapshotName(MusicSnapshot snapshot);

// Identifies one player (an audio source) of a backend. 0 is no player.
using AudioSourceId = uint32_t;

// What the audio manager asks of the sound system: players that play a clip into a mixer group
// with a volume and a pitch, and a mixer with per-channel levels and two music snapshots. The
// game logic never plays sound itself; a desktop backend plays, a recording one only keeps account.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Prepares a clip (a path below the content folder, like "audio/click.wav"); its length in
    // seconds, or nothing when it cannot be read.
    virtual std::optional<double> LoadClip(const std::string& clip) = 0;

    // A new player routed into `group`. Players live as long as the backend.
    virtual AudioSourceId CreateSource(AudioGroup group) = 0;
    // Starts `clip` on the player from its beginning, replacing what it played.
    virtual void Play(AudioSourceId source, const std::string& clip, float volume, float pitch,
                      bool loop) = 0;
    virtual void Stop(AudioSourceId source) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    virtual float Volume(AudioSourceId source) const = 0;
    virtual bool IsPlaying(AudioSourceId source) const = 0;

    // The exposed "volume" parameter of a mixer channel, in decibels.
    virtual void SetMixerVolume(AudioMixer mixer, float decibels) = 0;
    virtual float MixerVolume(AudioMixer mixer) const = 0;
    // Moves the music mix to a snapshot over `seconds`.
    virtual void TransitionTo(MusicSnapshot snapshot, double seconds) = 0;
};

}  // namespace archipel
