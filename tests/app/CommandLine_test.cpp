// The command line's window values read without running anything: the window size, and the
// screenshot's file checked before a single frame is played (a run of N frames must not find out at
// the end that its picture has nowhere to go).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "tests/support/TempFolder.h"

namespace {

struct ResolutionCase {
    const char* name;
    const char* text;
    // No value means that the text must be refused.
    std::optional<Resolution> size;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// message instead of the bytes of the struct.
void PrintTo(const ResolutionCase& c, std::ostream* out) { *out << c.name; }

class ResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionTest, ReadsWidthByHeight) {
    const ResolutionCase& c = GetParam();
    EXPECT_EQ(ParseResolution(c.text), c.size);
}

// Both limits are tried from each side: 160 and 16384 are accepted, 159 and 16385 refused. The
// rest pin the form, two whole numbers around one small x, with no sign, space or fraction.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ResolutionTest,
    ::testing::Values(ResolutionCase{"Landscape", "1280x720", Resolution{1280, 720}},
                      ResolutionCase{"Portrait", "720x1280", Resolution{720, 1280}},
                      ResolutionCase{"Smallest", "160x160", Resolution{160, 160}},
                      ResolutionCase{"Largest", "16384x16384", Resolution{16384, 16384}},
                      ResolutionCase{"WidthOnly", "1280", std::nullopt},
                      ResolutionCase{"NoWidth", "x720", std::nullopt},
                      ResolutionCase{"NoHeight", "1280x", std::nullopt},
                      ResolutionCase{"ThreeParts", "1280x720x2", std::nullopt},
                      ResolutionCase{"CapitalX", "1280X720", std::nullopt},
                      ResolutionCase{"Spaces", " 1280x720", std::nullopt},
                      ResolutionCase{"Negative", "-1280x720", std::nullopt},
                      ResolutionCase{"TooNarrow", "159x720", std::nullopt},
                      ResolutionCase{"TooTall", "1280x16385", std::nullopt},
                      ResolutionCase{"Fraction", "1280.5x720", std::nullopt}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

struct ScreenshotCase {
    const char* name;
    const char* file;  // under the test's folder, which holds a file "afile" and a folder "shots"
    const char* line;  // the error, "{tmp}" for the folder; empty: accepted
};

void PrintTo(const ScreenshotCase& c, std::ostream* out) { *out << c.name; }

class ScreenshotFileTest : public ::testing::TestWithParam<ScreenshotCase> {};

TEST_P(ScreenshotFileTest, IsCheckedBeforeTheRun) {
    const ScreenshotCase& c = GetParam();
    // Every case builds its own folder, so a file left behind by one check can't change the result
    // of the next.
    TempFolder tmp("screenshot");
    tmp.Write("afile", "x");
    std::filesystem::create_directories(tmp.path / "shots");
    const auto file = tmp.path / c.file;
    std::string line = c.line;
    // Replaces every placeholder, as a line may name the folder twice: NoSuchFolder has it in the
    // file's path and again in the missing folder's. The 5 is the length of "{tmp}".
    for (std::size_t at; (at = line.find("{tmp}")) != std::string::npos;) line.replace(at, 5, tmp.path.string());

    const auto error = CheckScreenshotFile(file);
    if (line.empty()) EXPECT_EQ(error, std::nullopt);
    else EXPECT_EQ(error, line);
    // For AFolderForTheFile the path is the folder "shots" itself, which does exist, so only
    // something there that is not a folder counts as a written picture.
    EXPECT_FALSE(std::filesystem::exists(file) && !std::filesystem::is_directory(file)) << "the check writes no picture";
    // Counts the entries of "shots", with the default iterator as the end. It was created empty,
    // so a count of 1 would mean the check left a file there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path / "shots"), {}), 0) << "nor leaves its probe";
}

// A parent that exists but is a plain file gets the same message as a missing one: "afile" is
// there, yet the line says there is no folder.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ScreenshotFileTest,
    ::testing::Values(
        ScreenshotCase{"InAFolder", "shots/menu.png", ""},
        ScreenshotCase{"NoSuchFolder", "none/menu.png", "shooter: --screenshot {tmp}/none/menu.png: there is no folder {tmp}/none"},
        ScreenshotCase{"AFileForTheFolder", "afile/menu.png",
                       "shooter: --screenshot {tmp}/afile/menu.png: there is no folder {tmp}/afile"},
        ScreenshotCase{"AFolderForTheFile", "shots", "shooter: --screenshot {tmp}/shots: that is a folder; name a PNG file"}),
    [](const ::testing::TestParamInfo<ScreenshotCase>& info) { return std::string(info.param.name); });

}  // namespace
