/*
 * Copies the back buffer into memory, makes it opaque and saves it as a PNG, stopping with an
 * error text at the first failure.
 */
#include "frontend/Screenshot.h"

#include <vector>

#include <GL/gl.h>
#include <stb_image_write.h>

namespace archipel::frontend {

std::optional<std::string> Screenshot::Write(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) return "the window has no size";
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // After a buffer swap the back buffer's content is undefined, so call this between drawing and
    // swapping.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return "the frame buffer cannot be read";
    // The frame buffer's alpha means nothing on screen.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // A failure to create the folder shows up when the PNG write fails.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // OpenGL's rows start at the bottom.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4))
        return "cannot write '" + file.string() + "'";
    return std::nullopt;
}

}  // namespace archipel::frontend
