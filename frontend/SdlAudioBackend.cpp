/*
 * Connects the game's sound calls to a mixer that SDL's audio thread drains through Callback. The
 * mixer is the state both threads share, so each call into it from the game side holds the device
 * lock. Clips are decoded before that lock is taken, which keeps slow file reading from stalling
 * the sound. The clip cache itself is not locked, so LoadClip and Play must be called from one
 * thread.
 */
#include "frontend/SdlAudioBackend.h"

#include <cstring>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/Log.h"

namespace archipel::frontend {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
}  // namespace

// While this is held SDL does not run the callback, so keep the scope short: a long hold delays
// the next block of sound.
SdlAudioBackend::Lock::Lock(uint32_t device) : device_(device) {
    SDL_LockAudioDevice(device_);
}

SdlAudioBackend::Lock::~Lock() {
    SDL_UnlockAudioDevice(device_);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::filesystem::path contentFolder) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::EngineLog::Warning(
            fmt::format("Audio: no sound system ({}); the game stays silent", SDL_GetError()));
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    // One callback fills 1024 frames, about 23 ms at 44100 Hz.
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    // The backend is made before the device starts, so the callback's user data is set below.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(std::move(contentFolder), 0, kRate));
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the requested format if the hardware differs, so
    // the mixer can rely on its rate and channel count.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        engine::EngineLog::Warning(
            fmt::format("Audio: no sound device ({}); the game stays silent", SDL_GetError()));
        // The backend still has device 0 at this point, so its destructor skips the shutdown and
        // the subsystem is released just once, here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->device_ = device;
    // SDL opens devices paused; the callback starts only now, when the backend is complete.
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend(std::filesystem::path contentFolder, uint32_t device, uint32_t rate)
    : contentFolder_(std::move(contentFolder)), device_(device), mixer_(rate) {}

// Closing the device ends the callbacks before the mixer member is destroyed.
SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A frame is one float per channel, 8 bytes in stereo, so 8192 bytes are 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * kChannels);
    // The device holds its own lock around the callback.
    backend->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

std::shared_ptr<const SoundClip> SdlAudioBackend::Clip(const std::string& clip) {
    // A null entry is a hit too, so a broken clip is read and reported only once.
    if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
    std::shared_ptr<SoundClip> decoded;
    const std::string path = (contentFolder_ / clip).string();
    SDL_AudioSpec wav{};
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) {
        engine::EngineLog::Warning(fmt::format("Audio: cannot read clip '{}': {}", clip, SDL_GetError()));
    } else {
        SDL_AudioCVT cvt;
        // Zero means that no conversion is needed and is also a success; only negative values are
        // errors.
        if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, kChannels, kRate) >=
            0) {
            // SDL converts in place, so the buffer needs room for the largest intermediate size.
            // Mono 16-bit sound at 44100 Hz grows fourfold: 1000 bytes become 4000.
            std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
            std::memcpy(work.data(), buffer, length);
            cvt.buf = work.data();
            cvt.len = static_cast<int>(length);
            if (SDL_ConvertAudio(&cvt) == 0) {
                decoded = std::make_shared<SoundClip>();
                decoded->rate = kRate;
                // Counts single floats with both channels interleaved, so there are two per frame.
                decoded->samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
                std::memcpy(decoded->samples.data(), work.data(), decoded->samples.size() * sizeof(float));
            }
        }
        if (!decoded)
            engine::EngineLog::Warning(
                fmt::format("Audio: cannot convert clip '{}': {}", clip, SDL_GetError()));
        SDL_FreeWAV(buffer);
    }
    clips_[clip] = decoded;
    return decoded;
}

std::optional<double> SdlAudioBackend::LoadClip(const std::string& clip) {
    auto decoded = Clip(clip);
    if (!decoded) return std::nullopt;
    return decoded->Seconds();
}

AudioSourceId SdlAudioBackend::CreateSource(AudioGroup group) {
    Lock lock(device_);
    return mixer_.CreateSource(group);
}

void SdlAudioBackend::Play(AudioSourceId source, const std::string& clip, float volume, float pitch,
                           bool loop) {
    // Null when the clip could not be decoded; it is passed to the mixer as it is.
    auto decoded = Clip(clip);
    Lock lock(device_);
    mixer_.Play(source, std::move(decoded), volume, pitch, loop);
}

void SdlAudioBackend::Stop(AudioSourceId source) {
    Lock lock(device_);
    mixer_.Stop(source);
}

void SdlAudioBackend::SetVolume(AudioSourceId source, float volume) {
    Lock lock(device_);
    mixer_.SetVolume(source, volume);
}

// The result is copied before the lock's destructor runs, so the value is read entirely under the
// lock.
float SdlAudioBackend::Volume(AudioSourceId source) const {
    Lock lock(device_);
    return mixer_.Volume(source);
}

bool SdlAudioBackend::IsPlaying(AudioSourceId source) const {
    Lock lock(device_);
    return mixer_.IsPlaying(source);
}

void SdlAudioBackend::SetMixerVolume(AudioMixer mixer, float decibels) {
    Lock lock(device_);
    mixer_.SetMixerVolume(mixer, decibels);
}

float SdlAudioBackend::MixerVolume(AudioMixer mixer) const {
    Lock lock(device_);
    return mixer_.MixerVolume(mixer);
}

// The lock covers only the request, not the seconds the transition lasts.
void SdlAudioBackend::TransitionTo(MusicSnapshot snapshot, double seconds) {
    Lock lock(device_);
    mixer_.TransitionTo(snapshot, seconds);
}

}  // namespace archipel::frontend
