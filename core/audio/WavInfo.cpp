/*
 * Finds a sound's length without decoding samples: it walks the chunks of a RIFF/WAVE byte string,
 * takes the rates from "fmt " and the size from "data", and divides one by the other. Reading a
 * file adds just the loading step before the same parse, and a file that cannot be read gives
 * nothing, as a malformed one does.
 */
#include "core/audio/WavInfo.h"

#include "engine/DataFolder.h"

namespace archipel {

namespace {

// Reads four bytes, lowest first, as RIFF stores them. The caller must make sure that at + 3 is
// inside. Going through unsigned char matters: where char is signed, a byte of 0x80 or more would
// spread its sign over the higher bits.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                         << 8);
}

}  // namespace

double WavInfo::Duration() const {
    // 44100 Hz, 2 channels and 16 bits make 176400 bytes per second, so 352800 bytes last 2
    // seconds. Dividing by 8.0 keeps fractions of a byte.
    const double bytesPerSecond = static_cast<double>(sampleRate) * channels * (bitsPerSample / 8.0);
    return bytesPerSecond > 0 ? dataBytes / bytesPerSecond : 0.0;
}

std::optional<WavInfo> WavInfo::Parse(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    bool haveData = false;
    // Chunks follow the 12-byte header, each with 8 bytes of id and size before its body. A
    // 16-byte "fmt " at 12 has its body at 20, so the next chunk starts at 36.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const auto id = bytes.substr(at, 4);
        const uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            // The fields read below end at byte 16 of the body, so both the stated size and the
            // bytes present must cover that much. A longer chunk is accepted and its extra bytes
            // are skipped.
            if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
            info.format = U16(bytes, body);
            info.channels = U16(bytes, body + 2);
            info.sampleRate = U32(bytes, body + 4);
            info.bitsPerSample = U16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A truncated file plays what it holds.
            const size_t available = bytes.size() - body;
            info.dataBytes = static_cast<uint32_t>(size <= available ? size : available);
            haveData = true;
        }
        // The two chunks may come in either order, with others between them; the walk stops once
        // both are seen.
        if (haveFormat && haveData) break;
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
        // A stated size can wrap a 32-bit size_t and send the walk backwards, perhaps for ever.
        if (at < body) break;  // overflow
    }
    // Zero in one of these fields would leave Duration without a rate, so such a file is refused.
    // An empty data chunk is accepted and lasts 0 seconds.
    if (!haveFormat || !haveData || info.channels == 0 || info.sampleRate == 0 || info.bitsPerSample == 0)
        return std::nullopt;
    return info;
}

std::optional<WavInfo> WavInfo::Read(const std::filesystem::path& file) {
    auto bytes = engine::ReadFile(file);
    if (!bytes) return std::nullopt;
    return Parse(*bytes);
}

}  // namespace archipel
