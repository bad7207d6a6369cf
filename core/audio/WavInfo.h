#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace archipel {

// The format of a RIFF/WAVE file, read from its header chunks.
struct WavInfo {
    uint16_t format = 0;  // 1 = integer PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    uint32_t dataBytes = 0;

    // Length in seconds.
    double Duration() const;

    // Nothing when the bytes are not a WAVE file with a format and a data chunk.
    static std::optional<WavInfo> Parse(std::string_view bytes);
    static std::optional<WavInfo> Read(const std::filesystem::path& file);
};

}  // namespace archipel
