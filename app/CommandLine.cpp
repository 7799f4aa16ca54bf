/*
 * Turns the argument list into RunOptions and answers the questions about them that need the disk
 * or the campaign. ParseCommandLine lets CLI11 collect the numeric values as raw text, then
 * converts and range-checks them one by one through Whole and ParseResolution. The first problem
 * found ends the parse with exit code 2 and no options. CheckFolders and CheckScreenshotFile touch
 * the file system and CheckLevel needs the number of levels, so they are separate calls for after
 * a successful parse; each returns an error line, or nullopt when the run may go on.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/data/DataFolder.h"
#include "game/core/GameSetup.h"

#ifndef SHOOTER_VERSION
// Used when the build defines no version. A definition must be a string, since it is appended to a
// std::string in two places below.
#define SHOOTER_VERSION "0.0.0"
#endif

namespace {

// A whole number in [low, high], written in plain decimal digits (a sign only for a negative one).
template <class T>
std::optional<T> Whole(const std::string& text, T low, T high) {
    // Read as long long whatever T is, so 3000000000 asked for as an int is still read and then
    // refused by the range, not wrapped.
    long long value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces, takes no plus sign and stops at the first character that is not
    // a digit. "60fps" gives 60 with `at` on the 'f', short of `end`, so it is refused; a number
    // too long for long long comes back as an error.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < static_cast<long long>(low) ||
        value > static_cast<long long>(high))
        return std::nullopt;
    return static_cast<T>(value);
}

// A new file made in `folder` and removed again: the save and the screenshot are written that way.
bool CanWriteIn(const std::filesystem::path& folder) {
    // The process id keeps two copies probing the same folder from using one file.
    const auto probe = folder / fmt::format(".write-test-{}", ::getpid());
    bool written = false;
    {
        // The flush pushes the byte out of the stream's buffer, so a failed write shows in the
        // result. The inner scope closes the file before it is removed.
        std::ofstream out(probe, std::ios::binary);
        written = static_cast<bool>(out << "x") && static_cast<bool>(out.flush());
    }
    std::error_code ec;
    // The error_code form does not throw, and a failed removal does not change the answer.
    std::filesystem::remove(probe, ec);
    return written;
}

// An empty value is shown as a pair of quotes, so the line still shows what was given: shooter:
// --seed "": give a whole number...
std::string Bad(std::string_view option, const std::string& value, std::string_view want) {
    return fmt::format("shooter: {} {}: {}", option, value.empty() ? "\"\"" : value, want);
}

}  // namespace

// Ends in one of three ways: options set; only `out` set with exit code 0, for help and version;
// or `error` set with exit code 2.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    CLI::App app{"shooter: a third-person cover shooter"};
    app.set_version_flag("--version", std::string("shooter ") + SHOOTER_VERSION);

    RunOptions o;
    // Optional text tells an option left out, which keeps the default in RunOptions, from one
    // given with a bad value.
    std::optional<std::string> frames, levels, level, fixedFps, seed, scene;
    std::string logLevel = "warning";
    std::optional<std::string> saveDir, dataDir, resolution, screenshot;
    // Kept only to catch --windowed given along with --fullscreen; it does not reach RunOptions.
    bool windowed = false;
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_flag("--windowed", windowed, "Play in a window (the default)");
    app.add_flag("--fullscreen", o.fullscreen, "Play on the whole screen (desktop fullscreen)");
    app.add_option("--resolution", resolution, "Size of the window, WIDTHxHEIGHT (default 1280x720)");
    app.add_flag("--touch", o.touch, "Play as on a phone: the phone layout, the mouse as one finger");
    app.add_option("--screenshot", screenshot, "With --frames N: draw frame N to this PNG file and stop");
    app.add_flag("--autoplay", o.autoplay,
                 "A scripted player plays from launch: through the menu, level after level");
    app.add_option("--frames", frames, "Stop after this many frames");
    app.add_option("--levels", levels, "With --autoplay: stop once this many levels have ended");
    app.add_option("--level", level,
                   "Start at this campaign level (in a scratch save unless --save-dir names one)");
    app.add_option("--fixed-fps", fixedFps, "Frames per second of the simulated clock (headless; default 60)");
    app.add_option("--seed", seed, "Seed of the game's random source (default 1)");
    app.add_option("--scene", scene, "Build index of the first scene (default 0, the start scene)");
    app.add_option("--save-dir", saveDir,
                   "Folder of the save (default: $XDG_DATA_HOME/shooter; a scratch folder with --autoplay or --level)");
    app.add_option("--data-dir", dataDir, "Folder of the shipped data (default: found next to the executable)");
    app.add_flag("--console", o.console, "Read debug-console commands from standard input");
    app.add_option("--log-level", logLevel, "Least level of the engine's log lines printed: info, warning or error");

    // CLI11 derives the help and version exceptions from ParseError, so they must be caught before
    // it, or --help would end as an error with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        parsed.out = app.help();
        return parsed;
    } catch (const CLI::CallForVersion&) {
        parsed.out = std::string("shooter ") + SHOOTER_VERSION + "\n";
        return parsed;
    } catch (const CLI::ParseError& e) {
        parsed.exitCode = 2;
        parsed.error = fmt::format("shooter: {} (see --help)", e.what());
        return parsed;
    }

    // Returns a copy of `parsed`, whose options are still empty at every call because they are
    // filled in at the very end.
    auto fail = [&parsed](std::string line) {
        parsed.exitCode = 2;
        parsed.error = std::move(line);
        return parsed;
    };
    if (frames) {
        o.frames = Whole<long long>(*frames, 1, 1'000'000'000'000LL);
        if (!o.frames) return fail(Bad("--frames", *frames, "give a whole number of frames, at least 1"));
    }
    if (levels) {
        o.levels = Whole<int>(*levels, 1, 1'000'000);
        if (!o.levels) return fail(Bad("--levels", *levels, "give a whole number of levels, at least 1"));
        if (!o.autoplay) return fail("shooter: --levels counts the levels the autoplayer plays; add --autoplay");
    }
    // Only the lower bound can be checked here; CheckLevel compares with the campaign's real count
    // later.
    if (level) {
        o.level = Whole<int>(*level, 1, std::numeric_limits<int>::max());
        if (!o.level) return fail(Bad("--level", *level, "campaign levels are numbered from 1"));
    }
    if (fixedFps) {
        const auto fps = Whole<int>(*fixedFps, 1, 1000);
        if (!fps) return fail(Bad("--fixed-fps", *fixedFps, "give a whole number of frames per second, 1 to 1000"));
        o.fixedFps = *fps;
    }
    if (seed) {
        // Checked while still signed and wide: -1 and 4294967296 are refused instead of wrapping
        // to 4294967295 and 0.
        const auto value = Whole<long long>(*seed, 0, std::numeric_limits<std::uint32_t>::max());
        if (!value) return fail(Bad("--seed", *seed, "give a whole number from 0 to 4294967295"));
        o.seed = static_cast<std::uint32_t>(*value);
    }
    if (scene) {
        const auto index = Whole<int>(*scene, 0, std::numeric_limits<int>::max());
        if (!index) return fail(Bad("--scene", *scene, "give a scene's build index, 0 or more"));
        o.scene = *index;
    }
    // The default "warning" takes this path too. Names must match exactly, so "Info" is refused.
    if (logLevel == "info") o.logLevel = engine::LogLevel::Info;
    else if (logLevel == "warning") o.logLevel = engine::LogLevel::Warning;
    else if (logLevel == "error") o.logLevel = engine::LogLevel::Error;
    else return fail(Bad("--log-level", logLevel, "give info, warning or error"));
    if (saveDir) {
        // A set saveDir turns ScratchSave off, so an empty name must not get through as a chosen
        // folder.
        if (saveDir->empty()) return fail(Bad("--save-dir", *saveDir, "name a folder"));
        o.saveDir = *saveDir;
    }
    if (dataDir) {
        if (dataDir->empty()) return fail(Bad("--data-dir", *dataDir, "name a folder"));
        o.dataDir = *dataDir;
    }
    if (windowed && o.fullscreen) return fail("shooter: --windowed and --fullscreen: give one of them");
    if (resolution) {
        o.resolution = ParseResolution(*resolution);
        if (!o.resolution)
            return fail(Bad("--resolution", *resolution, "give the window's size as WIDTHxHEIGHT, each 160 to 16384"));
        if (o.fullscreen)
            return fail("shooter: --resolution sizes a window; desktop fullscreen takes the screen's size");
    }
    if (screenshot) {
        if (screenshot->empty()) return fail(Bad("--screenshot", *screenshot, "name a PNG file"));
        // Reads o.frames, so this block has to stay below the one that converts --frames.
        if (!o.frames) return fail("shooter: --screenshot needs --frames N, the frame it pictures");
        if (o.headless) return fail("shooter: --screenshot pictures the window; leave out --headless");
#ifndef SHOOTER_WINDOW
        // Without SHOOTER_WINDOW, a request that passed the checks above is still refused here,
        // before the run starts.
        return fail("shooter: --screenshot: this build has no window front end (scripts/deps installs what it needs)");
#endif
        o.screenshot = *screenshot;
    }
    // Set only after every check has passed, so a caller may take its presence as success.
    parsed.options = o;
    return parsed;
}

// The data folder is checked first, so a bad one returns before a save folder is created.
std::optional<std::string> CheckFolders(const RunOptions& options) {
    std::error_code ec;
    if (options.dataDir) {
        const auto& data = *options.dataDir;
        if (!std::filesystem::is_directory(data, ec))
            return fmt::format("shooter: --data-dir {}: there is no such folder", data.string());
        if (!std::filesystem::is_directory(data / "presets", ec) || !std::filesystem::is_directory(data / "levels", ec))
            return fmt::format("shooter: --data-dir {}: not a data folder (it needs presets/ and levels/)",
                               data.string());
    } else if (!engine::DataFolder::Locate(kGameName)) {
        return std::string("shooter: no data folder was found next to the executable; name one with --data-dir");
    }
    if (options.saveDir) {
        const auto& save = *options.saveDir;
        // create_directories also returns false for a folder that already exists, so success is
        // read from `ec` and is_directory instead.
        std::filesystem::create_directories(save, ec);
        if (ec || !std::filesystem::is_directory(save))
            return fmt::format("shooter: --save-dir {}: cannot make the folder ({})", save.string(),
                               ec ? ec.message() : "a file of that name is in the way");
        // An existing folder may be read-only, which creating it would not show.
        if (!CanWriteIn(save)) return fmt::format("shooter: --save-dir {}: the folder cannot be written", save.string());
    }
    return std::nullopt;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for
// the height, which Whole refuses.
std::optional<Resolution> ParseResolution(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto width = Whole<int>(text.substr(0, x), 160, 16384);
    // For "640x" the start equals the length, which substr allows; the empty height is then
    // refused.
    const auto height = Whole<int>(text.substr(x + 1), 160, 16384);
    if (!width || !height) return std::nullopt;
    return Resolution{*width, *height};
}

std::optional<std::string> CheckScreenshotFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A bare "shot.png" has an empty parent path, which would fail the folder check, so the
    // current folder stands for it.
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (std::filesystem::is_directory(file, ec))
        return fmt::format("shooter: --screenshot {}: that is a folder; name a PNG file", file.string());
    if (!std::filesystem::is_directory(folder, ec))
        return fmt::format("shooter: --screenshot {}: there is no folder {}", file.string(), folder.string());
    // Probes with a file beside the target, so a picture already there is left untouched.
    if (!CanWriteIn(folder))
        return fmt::format("shooter: --screenshot {}: the folder cannot be written", file.string());
    return std::nullopt;
}

// With a count of 0 every level is refused.
std::optional<std::string> CheckLevel(int level, int count) {
    if (level >= 1 && level <= count) return std::nullopt;
    return fmt::format("shooter: --level {}: the campaign has levels 1 to {}", level, count);
}
