#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace archipel::frontend {

// Reads the picture of the current OpenGL frame buffer and writes it as a PNG file.
class Screenshot {
public:
    // An error text when the picture could not be read or written.
    static std::optional<std::string> Write(const std::filesystem::path& file, int width, int height);
};

}  // namespace archipel::frontend
