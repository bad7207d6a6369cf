#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/audio/AudioBackend.h"

namespace archipel {

// A backend that plays nothing and keeps account of everything: which player plays which clip
// since when, the mixer levels and the music snapshot. A clip plays for its length (from its WAV
// file, or as set by hand), scaled by pitch, on the clock it is given (real time of the current
// engine by default). Tests and the headless console use it.
class RecordingAudioBackend : public AudioBackend {
public:
    // What was asked of the backend, in order.
    struct Call {
        enum class Kind { Play, Stop, SetVolume, SetMixerVolume, Transition };
        Kind kind = Kind::Play;
        AudioSourceId source = 0;
        std::string clip;
        float value = 0.f;  // volume, decibels or transition seconds
        float pitch = 1.f;
        int32_t target = 0;  // mixer or snapshot
        double time = 0.0;
    };

    struct Source {
        AudioGroup group = AudioGroup::Sfx;
        std::string clip;
        float volume = 1.f;
        float pitch = 1.f;
        bool loop = false;
        bool playing = false;
        double startedAt = 0.0;
        // When the clip ends by itself; nothing for an endless one.
        std::optional<double> endsAt;
    };

    // Clips are read below `contentFolder` (default: the current engine's content folder).
    explicit RecordingAudioBackend(std::filesystem::path contentFolder = {});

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

    // --- test and console controls
    // Gives a clip a length (or none: it cannot be loaded), whatever its file says.
    void SetClipLength(const std::string& clip, std::optional<double> seconds);
    // Ends a player's clip now, as if it had played out.
    void Finish(AudioSourceId source);
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Clips started, in order (all players, or those of one group).
    std::vector<std::string> PlayedClips() const;
    std::vector<std::string> PlayedClips(AudioGroup group) const;
    const Source* GetSource(AudioSourceId source) const;
    size_t SourceCount() const { return sources_.size(); }
    size_t PlayingCount(AudioGroup group) const;
    MusicSnapshot Snapshot() const { return snapshot_; }

    // The state for the console: mixer levels, snapshot and playing players.
    nlohmann::json ToJson() const;

private:
    double Now() const;
    void Record(Call call);

    std::filesystem::path contentFolder_;
    std::function<double()> clock_;
    std::map<std::string, std::optional<double>> clipLengths_;
    std::vector<Source> sources_;  // player id = index + 1
    std::array<float, 4> mixers_{0.f, 0.f, 0.f, 0.f};
    MusicSnapshot snapshot_ = MusicSnapshot::Normal;
    std::vector<Call> calls_;
};

}  // namespace archipel
