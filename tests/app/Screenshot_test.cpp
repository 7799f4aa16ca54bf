// The screenshot's file, without a window: pixels as OpenGL reads them (bottom row first) come out
// of the PNG the right way up, and a file that cannot be written is one line, not a crash.
#ifdef SHOOTER_WINDOW
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "render/window/Screenshot.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ScreenshotTest, WritesTheTopRowFirst) {
    TempFolder tmp("png");
    // Two pixels wide, three high; bottom-up, so the first row given is the picture's last.
    const std::vector<std::uint8_t> bottomUp{
        255, 0,   0,   255, 255, 0,   0,   255,  // bottom: red
        0,   255, 0,   255, 0,   255, 0,   255,  // middle: green
        0,   0,   255, 255, 0,   0,   255, 255,  // top: blue
    };
    const auto file = tmp.path / "shot.png";
    ASSERT_EQ(render::WritePng(file, 2, 3, bottomUp), std::nullopt);

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.c_str(), &width, &height, &channels, 4),
                                                     stbi_image_free);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(width, 2);
    ASSERT_EQ(height, 3);
    const std::vector<std::uint8_t> topDown(pixels.get(), pixels.get() + 2 * 3 * 4);
    const std::vector<std::uint8_t> expected{
        0,   0,   255, 255, 0,   0,   255, 255,  // blue on top
        0,   255, 0,   255, 0,   255, 0,   255,  //
        255, 0,   0,   255, 255, 0,   0,   255,  // red at the bottom
    };
    EXPECT_EQ(topDown, expected);
}

TEST(ScreenshotTest, SaysWhatCannotBeWritten) {
    TempFolder tmp("png");
    const std::vector<std::uint8_t> pixel{1, 2, 3, 255};
    const auto file = tmp.path / "none" / "shot.png";
    EXPECT_EQ(render::WritePng(file, 1, 1, pixel),
              "shooter: --screenshot " + file.string() + ": the file cannot be written");
    EXPECT_EQ(render::WritePng(tmp.path / "shot.png", 2, 1, pixel),
              "shooter: --screenshot " + (tmp.path / "shot.png").string() + ": nothing was drawn to write")
        << "a pixel count that does not match the size is refused, not read past";
}

}  // namespace
#endif
