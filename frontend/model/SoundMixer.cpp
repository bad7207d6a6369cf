/*
 * Sums the playing sources into one interleaved stereo block, with each source scaled by its own
 * volume, the master channel and the channel of its group. Play, Stop and the setters just change
 * stored state; Render reads that state, moves the play positions and the snapshot fade on, and
 * ends clips that run out. Time passes by rendered frames, so a fade set up by TransitionTo stands
 * still until Render runs again.
 */
#include "frontend/model/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace archipel::frontend {

// The comparison is negated so that NaN also ends as silence instead of reaching pow and spreading
// through the mix.
float SoundMixer::DecibelsToGain(float decibels) {
    // -80 dB is the mixer's silence.
    if (!(decibels > -80.f)) return 0.f;
    return std::pow(10.f, decibels / 20.f);
}

// Id 0 and ids past the end give null. The pointer lasts until the next CreateSource, whose
// push_back may move the sources.
SoundMixer::Source* SoundMixer::Get(AudioSourceId source) {
    return source >= 1 && source <= sources_.size() ? &sources_[source - 1] : nullptr;
}

const SoundMixer::Source* SoundMixer::Get(AudioSourceId source) const {
    return source >= 1 && source <= sources_.size() ? &sources_[source - 1] : nullptr;
}

AudioSourceId SoundMixer::CreateSource(AudioGroup group) {
    Source source;
    source.group = group;
    sources_.push_back(std::move(source));
    return static_cast<AudioSourceId>(sources_.size());
}

void SoundMixer::Play(AudioSourceId source, std::shared_ptr<const SoundClip> clip, float volume, float pitch,
                      bool loop) {
    Source* s = Get(source);
    if (!s) return;
    s->clip = std::move(clip);
    s->position = 0.0;
    s->volume = std::clamp(volume, 0.f, 1.f);
    // A pitch of 0 or less would never end; the mixer keeps it audible.
    s->pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.f) : 1.f;
    s->loop = loop;
    // Render relies on this: a looping clip of no frames would make it take a remainder by zero.
    s->playing = s->clip && s->clip->Frames() > 0;
}

void SoundMixer::Stop(AudioSourceId source) {
    if (Source* s = Get(source)) s->playing = false;
}

void SoundMixer::SetVolume(AudioSourceId source, float volume) {
    if (Source* s = Get(source)) s->volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

float SoundMixer::Volume(AudioSourceId source) const {
    const Source* s = Get(source);
    return s ? s->volume : 0.f;
}

bool SoundMixer::IsPlaying(AudioSourceId source) const {
    const Source* s = Get(source);
    return s && s->playing;
}

void SoundMixer::SetMixerVolume(AudioMixer mixer, float decibels) {
    const auto index = static_cast<size_t>(mixer);
    if (index < mixers_.size() && std::isfinite(decibels)) mixers_[index] = std::clamp(decibels, -80.f, 20.f);
}

float SoundMixer::MixerVolume(AudioMixer mixer) const {
    const auto index = static_cast<size_t>(mixer);
    return index < mixers_.size() ? mixers_[index] : 0.f;
}

// A fade starts from the level reached so far, even in the middle of another fade. Going from 0 to
// -10 dB in 2 seconds at 44100 Hz takes 88200 frames, about 0.000113 dB each. The step has no
// sign; Render picks the direction.
void SoundMixer::TransitionTo(MusicSnapshot snapshot, double seconds) {
    snapshotTarget_ = snapshot == MusicSnapshot::InPanels ? kInPanelsMusicDecibels : 0.f;
    const double frames = std::max(0.0, seconds) * rate_;
    if (frames < 1.0) {
        snapshotDecibels_ = snapshotTarget_;
        snapshotStep_ = 0.0;
    } else {
        snapshotStep_ = std::abs(snapshotTarget_ - snapshotDecibels_) / frames;
    }
}

void SoundMixer::Render(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.f);
    const float master = DecibelsToGain(mixers_[static_cast<size_t>(AudioMixer::Master)]);
    const float sfx = DecibelsToGain(mixers_[static_cast<size_t>(AudioMixer::Sfx)]);
    // The snapshot level of this block; a transition moves on after it.
    const float music = DecibelsToGain(mixers_[static_cast<size_t>(AudioMixer::Music)] + snapshotDecibels_);
    if (snapshotDecibels_ != snapshotTarget_) {
        // The min and max below land exactly on the target, which is what ends the fade.
        const float step = static_cast<float>(snapshotStep_ * static_cast<double>(frames));
        snapshotDecibels_ = snapshotDecibels_ < snapshotTarget_
                                ? std::min(snapshotTarget_, snapshotDecibels_ + step)
                                : std::max(snapshotTarget_, snapshotDecibels_ - step);
    }

    for (auto& s : sources_) {
        if (!s.playing || !s.clip) continue;
        const float gain = s.volume * master * (s.group == AudioGroup::Music ? music : sfx);
        const auto& samples = s.clip->samples;
        const size_t length = s.clip->Frames();
        // A clip of another rate plays at its own speed.
        const double step = static_cast<double>(s.pitch) * s.clip->rate / rate_;
        for (size_t f = 0; f < frames; ++f) {
            if (s.position >= static_cast<double>(length)) {
                if (!s.loop) {
                    s.playing = false;
                    break;
                }
                // The remainder keeps the fraction: position 100.5 in a clip of 100 frames goes on
                // at 0.5.
                s.position = std::fmod(s.position, static_cast<double>(length));
            }
            const auto i = static_cast<size_t>(s.position);
            const auto t = static_cast<float>(s.position - static_cast<double>(i));
            // The last frame blends into the first when looping, otherwise with itself.
            const size_t j = i + 1 < length ? i + 1 : (s.loop ? 0 : i);
            out[f * 2] += gain * (samples[i * 2] + (samples[j * 2] - samples[i * 2]) * t);
            out[f * 2 + 1] += gain * (samples[i * 2 + 1] + (samples[j * 2 + 1] - samples[i * 2 + 1]) * t);
            s.position += step;
        }
    }
    // Limited after the sum, since sources may cancel each other out.
    for (size_t k = 0; k < frames * 2; ++k) out[k] = std::clamp(out[k], -1.f, 1.f);
}

}  // namespace archipel::frontend
