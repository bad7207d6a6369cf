#pragma once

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

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace archipel::engine
