#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/audio/AudioBackend.h"
#include "frontend/model/SoundMixer.h"

namespace archipel::frontend {

// The desktop's sound: the game's players and mixer played through an SDL audio device. Clips are
// WAV files below the content folder, decoded once and converted to the device's format.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default sound device; nothing when there is none (the game then stays silent).
    static std::unique_ptr<SdlAudioBackend> Open(std::filesystem::path contentFolder);
    ~SdlAudioBackend() override;

    std::optional<double> LoadClip(const std::string& clip) override;
    AudioSourceId CreateSource(AudioGroup group) override;
    void Play(AudioSourceId source, const std::string& clip, float volume, float pitch, bool loop) override;
    void Stop(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    float Volume(AudioSourceId source) const override;
    bool IsPlaying(AudioSourceId source) const override;
    void SetMixerVolume(AudioMixer mixer, float decibels) override;
    float MixerVolume(AudioMixer mixer) const override;
    void TransitionTo(MusicSnapshot snapshot, double seconds) override;

private:
    SdlAudioBackend(std::filesystem::path contentFolder, uint32_t device, uint32_t rate);
    static void Callback(void* self, uint8_t* stream, int bytes);
    std::shared_ptr<const SoundClip> Clip(const std::string& clip);

    // Holds the device's lock for a scope: the mix runs on the device's thread.
    class Lock {
    public:
        explicit Lock(uint32_t device);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        uint32_t device_;
    };

    std::filesystem::path contentFolder_;
    uint32_t device_ = 0;
    SoundMixer mixer_;
    // Decoded clips; a clip that cannot be read is remembered as missing.
    std::map<std::string, std::shared_ptr<const SoundClip>> clips_;
};

}  // namespace archipel::frontend
