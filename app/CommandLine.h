#pragma once
// The executable's command line: what a run is asked to do, read and checked before anything
// starts. A bad value gets one line naming it, and the run stops with exit code 2.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/log/Log.h"

struct RunOptions {
    bool headless = false;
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

// A campaign level the campaign of `count` levels has; the error line, or none.
std::optional<std::string> CheckLevel(int level, int count);
