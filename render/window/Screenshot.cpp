#include "render/window/Screenshot.h"

#include <GL/glcorearb.h>
#include <fmt/format.h>

// The one definition of the writer in the program; static, so it meets no copy in libstb.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace render {

std::optional<std::string> WritePng(const std::filesystem::path& file, int width, int height,
                                    const std::vector<std::uint8_t>& bottomUpRgba) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || bottomUpRgba.size() != row * static_cast<std::size_t>(height))
        return fmt::format("shooter: --screenshot {}: nothing was drawn to write", file.string());
    // The writer turns the rows over as it writes them.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), width, height, 4, bottomUpRgba.data(), static_cast<int>(row)))
        return fmt::format("shooter: --screenshot {}: the file cannot be written", file.string());
    return std::nullopt;
}

std::optional<std::string> SaveScreenshot(const std::filesystem::path& file, const Viewport& viewport) {
    const int width = viewport.drawableWidth;
    const int height = viewport.drawableHeight;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width > 0 ? width : 0) *
                                     static_cast<std::size_t>(height > 0 ? height : 0) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The window's alpha means nothing in a picture.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return WritePng(file, width, height, pixels);
}

}  // namespace render
