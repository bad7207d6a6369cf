/*
 * Simulates playback with bookkeeping alone: each source keeps its clip, volume and computed end
 * time, and whether it is playing is worked out by comparing that end with the clock when asked.
 * Requests also go into a bounded call list, from which the played clips are read back. Sources
 * must be created before use, and calls with an unknown id change nothing and are not recorded.
 * Clip lengths are cached by name, and lengths set by hand share that cache.
 */
#include "core/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "core/audio/WavInfo.h"
#include "engine/Engine.h"

namespace archipel {

namespace {
// The record is bounded, so a long console session does not grow without end.
constexpr size_t kKeptCalls = 10000;
}  // namespace

RecordingAudioBackend::RecordingAudioBackend(std::filesystem::path contentFolder)
    : contentFolder_(std::move(contentFolder)) {}

// A clock that was set wins over the engine's real time. With neither, time stands at 0, so a clip
// of positive length never runs out by itself.
double RecordingAudioBackend::Now() const {
    if (clock_) return clock_();
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Time().realTime : 0.0;
}

void RecordingAudioBackend::Record(Call call) {
    call.time = Now();
    // At 10000 calls the oldest 5000 go in one step, so the costly shift of the vector happens
    // rarely; the list then holds 5001 with the new call.
    if (calls_.size() >= kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls / 2);
    calls_.push_back(std::move(call));
}

std::optional<double> RecordingAudioBackend::LoadClip(const std::string& clip) {
    // The cache comes first, so a length from SetClipLength wins over the file and over the name
    // check below. A cached empty value means the clip cannot be loaded.
    if (auto it = clipLengths_.find(clip); it != clipLengths_.end()) return it->second;
    // Two dots anywhere refuse the name, even inside one such as "a..b.wav". This refusal is not
    // cached.
    if (clip.empty() || clip.find("..") != std::string::npos) return std::nullopt;
    std::filesystem::path folder = contentFolder_;
    if (folder.empty())
        if (auto* engine = engine::Engine::CurrentOrNull()) folder = engine->ContentFolder();
    std::optional<double> length;
    if (auto info = WavInfo::Read(folder / clip)) length = info->Duration();
    // Failures are cached too, so a file that appears later is not noticed until SetClipLength
    // replaces the entry.
    clipLengths_[clip] = length;
    return length;
}

AudioSourceId RecordingAudioBackend::CreateSource(AudioGroup group) {
    Source source;
    source.group = group;
    sources_.push_back(source);
    // The id is the new size, that is index + 1, which leaves 0 to mean no source. Sources are not
    // removed, so ids stay valid.
    return static_cast<AudioSourceId>(sources_.size());
}

// Restarts the source with the new clip, replacing whatever it was playing without recording a
// Stop.
void RecordingAudioBackend::Play(AudioSourceId id, const std::string& clip, float volume, float pitch,
                                 bool loop) {
    if (id == 0 || id > sources_.size()) return;
    auto& source = sources_[id - 1];
    source.clip = clip;
    source.volume = volume;
    source.pitch = pitch;
    source.loop = loop;
    source.playing = true;
    source.startedAt = Now();
    source.endsAt.reset();
    if (!loop) {
        // A clip that cannot be loaded counts as 0 seconds long: its end equals its start, so it
        // is recorded as played but does not count as playing.
        const double length = LoadClip(clip).value_or(0.0);
        // Pitch speeds the clip up: 3 seconds at pitch 1.5, started at 10, end at 12. A pitch of 0
        // or less counts as 1, which avoids dividing by zero or an end before the start.
        const double rate = pitch > 0.f ? pitch : 1.0;
        source.endsAt = source.startedAt + length / rate;
    }
    // For Play the target holds the source's group, which PlayedClips(group) filters on. The last
    // 0.0 is a placeholder that Record overwrites with the time.
    Record({Call::Kind::Play, id, clip, volume, pitch, static_cast<int32_t>(source.group), 0.0});
}

void RecordingAudioBackend::Stop(AudioSourceId id) {
    if (id == 0 || id > sources_.size()) return;
    sources_[id - 1].playing = false;
    Record({Call::Kind::Stop, id, sources_[id - 1].clip, 0.f, 1.f, 0, 0.0});
}

void RecordingAudioBackend::SetVolume(AudioSourceId id, float volume) {
    if (id == 0 || id > sources_.size()) return;
    sources_[id - 1].volume = volume;
    // Fades set the volume every frame; keeping only the last of a run keeps the record readable.
    if (!calls_.empty() && calls_.back().kind == Call::Kind::SetVolume && calls_.back().source == id) {
        // Just the latest call is compared, so any other call in between, such as a fade of a
        // second source, starts a new entry.
        calls_.back().value = volume;
        calls_.back().time = Now();
        return;
    }
    Record({Call::Kind::SetVolume, id, sources_[id - 1].clip, volume, 1.f, 0, 0.0});
}

float RecordingAudioBackend::Volume(AudioSourceId id) const {
    if (id == 0 || id > sources_.size()) return 0.f;
    return sources_[id - 1].volume;
}

bool RecordingAudioBackend::IsPlaying(AudioSourceId id) const {
    if (id == 0 || id > sources_.size()) return false;
    const auto& source = sources_[id - 1];
    if (!source.playing) return false;
    // The playing flag stays set when a clip runs out, so the end time decides. At exactly the end
    // the clip is over; a looping one has no end and plays until Stop or Finish.
    return !source.endsAt || Now() < *source.endsAt;
}

void RecordingAudioBackend::SetMixerVolume(AudioMixer mixer, float decibels) {
    mixers_[static_cast<size_t>(mixer)] = decibels;
    Record({Call::Kind::SetMixerVolume, 0, {}, decibels, 1.f, static_cast<int32_t>(mixer), 0.0});
}

float RecordingAudioBackend::MixerVolume(AudioMixer mixer) const {
    return mixers_[static_cast<size_t>(mixer)];
}

// The snapshot changes at once; the duration is recorded but not simulated.
void RecordingAudioBackend::TransitionTo(MusicSnapshot snapshot, double seconds) {
    snapshot_ = snapshot;
    Record({Call::Kind::Transition,
            0,
            {},
            static_cast<float>(seconds),
            1.f,
            static_cast<int32_t>(snapshot),
            0.0});
}

void RecordingAudioBackend::SetClipLength(const std::string& clip, std::optional<double> seconds) {
    clipLengths_[clip] = seconds;
}

// Unlike Stop this leaves no call in the record, since nobody asked the backend for it.
void RecordingAudioBackend::Finish(AudioSourceId id) {
    if (id == 0 || id > sources_.size()) return;
    sources_[id - 1].playing = false;
}

// Reads the kept calls, so clips dropped by the trimming in Record or by ClearCalls are missing.
std::vector<std::string> RecordingAudioBackend::PlayedClips() const {
    std::vector<std::string> clips;
    for (const auto& call : calls_)
        if (call.kind == Call::Kind::Play) clips.push_back(call.clip);
    return clips;
}

std::vector<std::string> RecordingAudioBackend::PlayedClips(AudioGroup group) const {
    std::vector<std::string> clips;
    for (const auto& call : calls_)
        if (call.kind == Call::Kind::Play && call.target == static_cast<int32_t>(group))
            clips.push_back(call.clip);
    return clips;
}

const RecordingAudioBackend::Source* RecordingAudioBackend::GetSource(AudioSourceId id) const {
    if (id == 0 || id > sources_.size()) return nullptr;
    // Points into the vector: a later CreateSource may move the sources and leave the pointer
    // dangling.
    return &sources_[id - 1];
}

size_t RecordingAudioBackend::PlayingCount(AudioGroup group) const {
    size_t count = 0;
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i].group == group && IsPlaying(static_cast<AudioSourceId>(i + 1))) ++count;
    return count;
}

nlohmann::json RecordingAudioBackend::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json mixers = nlohmann::json::object();
    for (auto mixer : {AudioMixer::Music, AudioMixer::Sfx, AudioMixer::Ambient, AudioMixer::Master})
        mixers[std::string(AudioMixerName(mixer))] = MixerVolume(mixer);
    out["mixers"] = mixers;
    out["snapshot"] = std::string(MusicSnapshotName(snapshot_));
    nlohmann::json playing = nlohmann::json::array();
    // Goes through IsPlaying rather than the flag, so clips that have run out are left out;
    // "sources" below still counts them.
    for (size_t i = 0; i < sources_.size(); ++i) {
        const auto id = static_cast<AudioSourceId>(i + 1);
        if (!IsPlaying(id)) continue;
        const auto& source = sources_[i];
        playing.push_back({{"source", id},
                           {"group", source.group == AudioGroup::Music ? "music" : "sfx"},
                           {"clip", source.clip},
                           {"volume", source.volume},
                           {"pitch", source.pitch}});
    }
    out["playing"] = playing;
    out["sources"] = sources_.size();
    return out;
}

}  // namespace archipel
