#pragma once
// The executable's command line: what a run is asked to do, read and checked before anything
// starts. A bad value gets one line naming it, and the run stops with exit code 2.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/log/Log.h"

// A window's size in window points.
struct Resolution {
    int width = 0;
    int height = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct RunOptions {
    bool headless = false;
    // The platform reports a phone, and the mouse acts as one finger on the on-screen controls.
    bool touch = false;
    bool fullscreen = false;  // desktop fullscreen; else a window (--windowed, the default)
    std::optional<Resolution> resolution;
    // With frames: the last frame is drawn to this PNG, and the run ends.
    std::optional<std::filesystem::path> screenshot;
    bool autoplay = false;
    bool console = false;
    std::optional<long long> frames;  // stop after this many frames
    std::optional<int> levels;        // with autoplay: stop once this many levels have ended
    std::optional<int> level;         // start at this campaign level
    int fixedFps = 60;
    std::uint32_t seed = 1;
    int scene = 0;
    // Engine log lines below this level are not printed.
    engine::LogLevel logLevel = engine::LogLevel::Warning;
    std::optional<std::filesystem::path> saveDir;
    std::optional<std::filesystem::path> dataDir;

    // A run that must not touch the player's own save: an autoplayed one or one started at a chosen
    // level, unless a save folder is named.
    bool ScratchSave() const { return !saveDir && (autoplay || level.has_value()); }
};

struct ParsedCommandLine {
    std::optional<RunOptions> options;  // none: stop with exitCode
    int exitCode = 0;
    std::string out;  // help or version text
    std::string error;  // the one line of a bad value
};

// Reads and checks the values; the folders are checked by CheckFolders.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// The save folder can be written (made when missing) and the data folder exists. The error line, or
// none.
std::optional<std::string> CheckFolders(const RunOptions& options);

// "WIDTHxHEIGHT", each a whole number from 160 to 16384; none for anything else.
std::optional<Resolution> ParseResolution(const std::string& text);

// The screenshot can be written there: its folder exists and takes a new file, and the name is not
// a folder's. The error line, or none; nothing is left behind.
std::optional<std::string> CheckScreenshotFile(const std::filesystem::path& file);

// A campaign level the campaign of `count` levels has; the error line, or none.
std::optional<std::string> CheckLevel(int level, int count);
