#pragma once
// The shipped, read-only data folder (levels, presets, localization). Names are relative paths
// inside it; anything that could reach outside (absolute paths, "..", backslashes, odd characters)
// is refused, so a name that comes from data or the command line can never read another file.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Disposable.h"

namespace engine {

class FrameScheduler;
class Time;

// The text of a file, or why there is none ("file not found: levels/level99.json").
struct TextResult {
    bool ok = false;
    std::string text;
    std::string error;
    explicit operator bool() const { return ok; }
};

class DataFolder {
public:
    // (ok, text, error): text when ok, a short error text when not.
    using ReadCallback = std::function<void(bool ok, std::string text, std::string error)>;

    // Uses `explicitRoot` when given, else the first folder Locate finds. Async reads are delivered
    // by `frames` on a later frame, as counted by `time`.
    DataFolder(const Time& time, FrameScheduler& frames, std::optional<std::filesystem::path> explicitRoot = std::nullopt,
               std::string_view gameName = {});
    ~DataFolder();  // pending async reads end without their callback
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Where the data folder is, in order: <exe dir>/data, <exe dir>/../data (a build tree beside the
    // sources), <exe dir>/../share/<gameName>/data (an install prefix; only with a plain folder name),
    // the source tree's data folder.
    static std::optional<std::filesystem::path> Locate(std::string_view gameName = {});
    static std::vector<std::filesystem::path> Candidates(std::string_view gameName = {});

    // Empty when no folder was found; every read then fails with "file not found".
    const std::filesystem::path& root() const { return root_; }

    // A relative name made of [A-Za-z0-9_./-], with no empty, "." or ".." part.
    static bool IsAllowedName(std::string_view name);
    // root()/name for an allowed name (whether or not the file exists); none for a refused one.
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;

    TextResult ReadText(std::string_view name) const;

    // The callback runs in the frame-stream phase of the next frame (never inside this call), behind
    // a dispatch boundary. Disposing the handle before then cancels it. Reads may overlap; they
    // complete in the order they were asked for.
    DisposablePtr ReadTextAsync(std::string_view name, ReadCallback callback);

    std::size_t PendingReads() const;

private:
    struct PendingRead;

    const Time& time_;
    FrameScheduler& frames_;
    std::filesystem::path root_;
    std::vector<std::weak_ptr<PendingRead>> pending_;
};

}  // namespace engine
