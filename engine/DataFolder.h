#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace archipel::engine {

// Where the save file, the preferences and the local service logs live.
// Order: an explicit folder (--data-dir), ARCHIPEL_DATA_DIR, $XDG_DATA_HOME/archipel,
// ~/.local/share/archipel.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder);

// The shipped content folder: ARCHIPEL_CONTENT_DIR from the environment, else the build's source tree.
std::filesystem::path DefaultContentFolder();

// Writes `text` to `path` so that a crash or a full disk leaves either the old file or the new one:
// temporary file in the same folder, flush and sync, rename over the target, sync the folder.
// Returns an error message, or nothing on success.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

// Files larger than this are refused by the readers below: no file of ours comes near it, and
// reading a huge one whole would stall the start and take the memory.
constexpr size_t kMaxReadBytes = size_t{64} << 20;

// The outcome of reading a file whole. Only regular files are read, so a FIFO or a device in the
// place of a file can never block the game.
struct FileRead {
    enum class Status {
        Ok,
        Missing,     // nothing at the path
        NotRegular,  // a folder, a FIFO, a device or a socket
        TooLarge,    // more than the limit
        Failed,      // it exists but cannot be read: permissions, an I/O error
    };
    Status status = Status::Missing;
    std::string text;
    // Why it was not read, with the path; empty when it was.
    std::string error;

    bool Ok() const { return status == Status::Ok; }
};
FileRead ReadWholeFile(const std::filesystem::path& path, size_t maxBytes = kMaxReadBytes);

// Reads a whole file; nothing when it cannot be read (see ReadWholeFile).
std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t maxBytes = kMaxReadBytes);

// Removes the temporary files `name`.tmp-PID that WriteFileAtomically left behind when its process
// was killed: those whose process is gone, or older than a few minutes. Returns how many went.
int RemoveStaleTempFiles(const std::filesystem::path& folder, const std::string& name);

}  // namespace archipel::engine
