#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/audio/AudioBackend.h"

namespace archipel::frontend {

// Decoded sound: interleaved stereo float samples at the mixer's rate.
struct SoundClip {
    std::vector<float> samples;
    uint32_t rate = 44100;

    size_t Frames() const { return samples.size() / 2; }
    double Seconds() const { return rate ? static_cast<double>(Frames()) / rate : 0.0; }
};

// The sound mix of the desktop: players that play clips into the music or effects group at a
// volume and a pitch, the four mixer channels in decibels and the two music snapshots. Pure
// arithmetic on sample buffers, so the sound device only has to ask it for the next block.
// Not thread-safe: the device guards it.
class SoundMixer {
public:
    // How much the in-panels snapshot softens the music.
    static constexpr float kInPanelsMusicDecibels = -10.f;

    explicit SoundMixer(uint32_t rate = 44100) : rate_(rate) {}

    uint32_t Rate() const { return rate_; }

    AudioSourceId CreateSource(AudioGroup group);
    void Play(AudioSourceId source, std::shared_ptr<const SoundClip> clip, float volume, float pitch,
              bool loop);
    void Stop(AudioSourceId source);
    void SetVolume(AudioSourceId source, float volume);
    float Volume(AudioSourceId source) const;
    bool IsPlaying(AudioSourceId source) const;

    void SetMixerVolume(AudioMixer mixer, float decibels);
    float MixerVolume(AudioMixer mixer) const;
    void TransitionTo(MusicSnapshot snapshot, double seconds);
    // The music level the snapshots add now, in decibels.
    float SnapshotDecibels() const { return snapshotDecibels_; }

    // Writes `frames` stereo frames (interleaved) of the mix into `out`, replacing what it held,
    // and moves every player and the snapshot transition on by that time.
    void Render(float* out, size_t frames);

    static float DecibelsToGain(float decibels);

private:
    struct Source {
        AudioGroup group = AudioGroup::Sfx;
        std::shared_ptr<const SoundClip> clip;
        double position = 0.0;  // in frames of the clip
        float volume = 1.f;
        float pitch = 1.f;
        bool loop = false;
        bool playing = false;
    };
    Source* Get(AudioSourceId source);
    const Source* Get(AudioSourceId source) const;

    uint32_t rate_;
    std::vector<Source> sources_;  // id = index + 1
    std::array<float, 4> mixers_{0.f, 0.f, 0.f, 0.f};
    float snapshotDecibels_ = 0.f;
    float snapshotTarget_ = 0.f;
    double snapshotStep_ = 0.0;  // decibels per frame while a transition runs
};

}  // namespace archipel::frontend
