/*
 * Checks the length reading of WAVE files, the clock of the recording backend, and the audio
 * content that ships with the game. The parser tests build their files byte by byte, so each
 * duration can be worked out by hand. The content tests read audio.json and compare it both ways:
 * entries must name clips that load, every file in the audio folder must be used, and each name in
 * the wrapper's catalogue needs an entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/audio/AudioEntry.h"
#include "core/audio/AudioWrapper.h"
#include "core/audio/RecordingAudioBackend.h"
#include "core/audio/WavInfo.h"
#include "engine/DataFolder.h"

namespace archipel {
namespace audio_content_test {

namespace fs = std::filesystem;

// WAVE numbers are stored with the lowest byte first: 44100 is 0xAC44 and becomes 44 AC 00 00.
// Building them by shifts makes the result independent of the machine's byte order.
std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}
// The low bytes come first, so the first two of the four are the 16-bit form.
std::string Le16(uint16_t v) {
    return Le32(v).substr(0, 2);
}

// A PCM WAVE file of `dataBytes` bytes of silence, with an extra chunk before the data.
std::string Wave(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes, bool oddChunk = false) {
    // The format chunk has 16 bytes of content, with tag 1 for PCM. Bytes per second are rate *
    // channels * bits / 8, for example 22050 * 1 * 16 / 8 = 44100.
    std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(channels) + Le32(rate) +
                      Le32(rate * channels * bits / 8) + Le16(static_cast<uint16_t>(channels * bits / 8)) +
                      Le16(bits);
    // The chunk declares three bytes but occupies four, since RIFF pads odd chunks to an even
    // length. A parser that ignores the padding would look for the data chunk one byte too early.
    std::string extra = oddChunk ? "LIST" + Le32(3) + "abc" + std::string(1, '\0') : "";
    std::string data = "data" + Le32(dataBytes) + std::string(dataBytes, '\0');
    std::string body = "WAVE" + fmt + extra + data;
    // The RIFF size counts what follows the size field, including the word WAVE.
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

TEST(WavInfo, ReadsTheLengthFromTheFormatAndDataChunks) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        uint32_t bytes;
        bool oddChunk;
        double seconds;
    };
    // Length is data bytes over bytes per second: 44100 / 44100 = 1 s, 44100 / 176400 = 0.25 s and
    // 22050 / 11025 = 2 s.
    for (const auto& c : {Case{1, 22050, 16, 44100, false, 1.0}, Case{2, 44100, 16, 44100, false, 0.25},
                          Case{1, 11025, 8, 22050, true, 2.0}}) {
        auto info = WavInfo::Parse(Wave(c.channels, c.rate, c.bits, c.bytes, c.oddChunk));
        ASSERT_TRUE(info);
        EXPECT_DOUBLE_EQ(info->Duration(), c.seconds);
    }
}

TEST(WavInfo, RefusesWhatIsNoWaveFile) {
    const std::string good = Wave(1, 22050, 16, 100);
    EXPECT_FALSE(WavInfo::Parse(""));
    EXPECT_FALSE(WavInfo::Parse("RIFF....AVI LIST"));
    // After 12 bytes of file header and 8 of chunk header only 10 of the 16 format bytes are left.
    EXPECT_FALSE(WavInfo::Parse(good.substr(0, 30))) << "cut inside the format chunk";
    // 12 bytes of file header and 24 of format chunk: the file ends cleanly, but without any data
    // chunk.
    std::string noData = good.substr(0, 12 + 24);
    EXPECT_FALSE(WavInfo::Parse(noData));
    // The data chunk still declares 100 bytes while 50 are there; the parser must go by what is
    // present.
    auto truncated = WavInfo::Parse(good.substr(0, good.size() - 50));
    ASSERT_TRUE(truncated) << "a cut data chunk plays what it holds";
    EXPECT_EQ(truncated->dataBytes, 50u);
}

TEST(RecordingAudioBackend, AClipPlaysForItsLengthOverItsPitch) {
    double now = 0.0;
    RecordingAudioBackend backend;
    // The backend asks this lambda for the time, so the test moves the clock by assigning to now.
    backend.SetClock([&] { return now; });
    backend.SetClipLength("a.wav", 1.0);
    const auto source = backend.CreateSource(AudioGroup::Sfx);
    // At pitch 2 the clip of one second lasts 0.5 s; the end is exclusive, so at exactly 0.5 it no
    // longer plays.
    backend.Play(source, "a.wav", 1.f, 2.f, false);
    now = 0.49;
    EXPECT_TRUE(backend.IsPlaying(source));
    now = 0.5;
    EXPECT_FALSE(backend.IsPlaying(source));
    backend.Play(source, "a.wav", 1.f, 1.f, true);
    now = 100.0;
    EXPECT_TRUE(backend.IsPlaying(source)) << "a loop plays until stopped";
    backend.Stop(source);
    EXPECT_FALSE(backend.IsPlaying(source));
    EXPECT_EQ(backend.PlayedClips(), (std::vector<std::string>{"a.wav", "a.wav"}));
}

TEST(AudioContent, EveryEntryPlaysShippedClipsThatAreSmallWaveFiles) {
    const fs::path content = engine::DefaultContentFolder();
    auto doc = nlohmann::json::parse(*engine::ReadFile(content / "audio.json"));
    RecordingAudioBackend backend(content);
    std::set<std::string> used;
    int entries = 0;
    for (const auto& config : doc["configs"]) {
        // The file also holds configs of other kinds, which have no clips to check here.
        if (config["kind"] != "AudioEntry") continue;
        ++entries;
        AudioEntry entry;
        FieldReader reader("audio.json", FieldReader::Lists::Replace);
        reader.ReadObject(config, entry);
        EXPECT_FALSE(entry.clips.empty()) << config["name"];
        EXPECT_GT(entry.volume, 0.f);
        EXPECT_LE(entry.volume, 1.f);
        EXPECT_LE(entry.pitch.minValue, entry.pitch.maxValue) << config["name"];
        for (const auto& clip : entry.clips) {
            used.insert(clip);
            auto length = backend.LoadClip(clip);
            ASSERT_TRUE(length) << clip;
            EXPECT_GT(*length, 0.0) << clip;
            EXPECT_LT(fs::file_size(content / clip), 50u * 1024) << clip;
        }
        // Music moves on a second before a clip ends, so tracks last well beyond that.
        if (std::string(config["name"]).find("music") != std::string::npos) {
            // A clip that can't be loaded counts as length 0 and so fails the check.
            for (const auto& clip : entry.clips) EXPECT_GE(backend.LoadClip(clip).value_or(0.0), 2.0) << clip;
        }
    }
    // A lower bound, so that the loop can't pass by finding hardly any entries.
    EXPECT_GE(entries, 40);
    // The opposite direction: a file that no entry mentions fails the test. Clips are named
    // relative to the content folder, hence the added prefix.
    for (const auto& file : fs::directory_iterator(content / "audio"))
        EXPECT_TRUE(used.count("audio/" + file.path().filename().string())) << "unused " << file.path();
}

TEST(AudioContent, TheShippedEntriesCoverEveryCatalogueName) {
    auto doc = nlohmann::json::parse(*engine::ReadFile(engine::DefaultContentFolder() / "audio.json"));
    std::set<std::string> names;
    for (const auto& config : doc["configs"]) names.insert(config["name"]);
    AudioWrapper wrapper;
    // The catalogue names carry no prefix, while the entries in the content start with audio_.
    for (const auto& [name, id] : wrapper.Entries())
        EXPECT_TRUE(names.count("audio_" + name)) << "no entry for " << name;
    EXPECT_TRUE(names.count("audio_music_playlist"));
}

}  // namespace
}  // namespace archipel
