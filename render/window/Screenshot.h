#pragma once
// A PNG of what was drawn: the back buffer read after drawing (before the swap), turned the right
// way up (OpenGL's rows run bottom to top) and written with stb_image_write.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "render/Viewport.h"

namespace render {

// RGBA pixels, 8 bits a channel, rows from the bottom up as glReadPixels gives them, to a PNG with
// rows from the top down. The error line, or none.
std::optional<std::string> WritePng(const std::filesystem::path& file, int width, int height,
                                    const std::vector<std::uint8_t>& bottomUpRgba);

// Reads the current back buffer and writes it. The error line, or none.
std::optional<std::string> SaveScreenshot(const std::filesystem::path& file, const Viewport& viewport);

}  // namespace render
