#pragma once
// The shipped, read-only data folder (levels, presets, localization). Names are relative paths
// inside it; anything that could reach outside (absolute paths, "..", backslashes, odd characters)
// is refused, so a name that comes from data or the command line can never read another file.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"

namespace engine {

class FrameScheduler;
class Time;

// What a typed async read hands over: the parsed value, or why there is none.
template <class T>
struct ReadResult {
    std::optional<T> value;         // read and parsed
    std::string error;              // the read failed ("file not found: levels/level99.json")
    std::exception_ptr parseError;  // the parse threw this
    bool ok() const { return value.has_value(); }
};

namespace detail {

// One read, shared by the frame thread (which waits for it and takes the result) and the data
// folder's worker (which reads and parses).
class AsyncRead {
public:
    virtual ~AsyncRead() = default;

    // Worker side: reads root/name and parses it, unless cancelled already.
    void Execute();
    // Frame side: returns once the worker is done with it (at once, almost always).
    void WaitFinished();

    std::filesystem::path root;
    std::string name;
    std::atomic<bool> cancelled{false};

protected:
    // The file's text, or an error text; on the worker.
    virtual void Take(bool ok, std::string text, std::string error) = 0;

private:
    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    bool finished_ = false;
};

template <class T>
class ParsedRead final : public AsyncRead {
public:
    explicit ParsedRead(std::function<T(std::string)> p) : parse(std::move(p)) {}
    std::function<T(std::string)> parse;
    ReadResult<T> result;  // the worker's until finished, then the frame thread's

protected:
    void Take(bool ok, std::string text, std::string error) override {
        if (!ok) {
            result.error = std::move(error);
            return;
        }
        try {
            result.value.emplace(parse(std::move(text)));
        } catch (...) {
            result.parseError = std::current_exception();
        }
    }
};

}  // namespace detail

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

    // The file is read on the data folder's worker thread from this call on. The callback runs in
    // the frame-stream phase of the next frame (never inside this call), behind a dispatch boundary;
    // should the worker not be done by then, that frame waits for it, so a run stays a function of
    // its inputs. Disposing the handle before then cancels it. Reads may overlap; they complete in
    // the order they were asked for.
    DisposablePtr ReadTextAsync(std::string_view name, ReadCallback callback);

    // The same, with `parse` run on the worker thread as well: the callback gets its value, the
    // exception it threw, or the read's error. The parse must not touch engine state (no log, no
    // Engine::Current()) and its captures may be destroyed on the worker.
    template <class T>
    DisposablePtr ReadAsync(std::string_view name, std::function<T(std::string text)> parse,
                            std::function<void(ReadResult<T>)> callback) {
        auto read = std::make_shared<detail::ParsedRead<T>>(std::move(parse));
        // The callback stays on the frame thread's side; only the read itself goes to the worker.
        std::function<void()> deliver;
        if (callback)
            deliver = [read, callback = std::move(callback)] { callback(std::move(read->result)); };
        return Enqueue(name, std::move(read), std::move(deliver));
    }

    std::size_t PendingReads() const;

private:
    struct PendingRead;
    class Worker;

    DisposablePtr Enqueue(std::string_view name, std::shared_ptr<detail::AsyncRead> read, std::function<void()> deliver);

    const Time& time_;
    FrameScheduler& frames_;
    std::filesystem::path root_;
    std::vector<std::weak_ptr<PendingRead>> pending_;
    std::unique_ptr<Worker> worker_;  // started by the first async read
};

}  // namespace engine
