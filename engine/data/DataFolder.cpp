#include "engine/data/DataFolder.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "engine/core/Errors.h"
#include "engine/log/Log.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/time/Time.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// A name as it may be shown in an error text: printable ASCII only, and not too long.
std::string Printable(std::string_view name) {
    constexpr std::size_t kMax = 120;
    std::string out;
    for (char c : name.substr(0, kMax)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (name.size() > kMax) out += "...";
    return out;
}

TextResult Fail(std::string error) { return TextResult{false, {}, std::move(error)}; }

// Shared by the sync read and the deferred one, which must not reach back into a DataFolder that
// may be gone by the time it runs.
TextResult ReadFrom(const fs::path& root, std::string_view name) {
    if (!DataFolder::IsAllowedName(name)) return Fail("name not allowed: " + Printable(name));
    if (root.empty()) return Fail("file not found: " + std::string(name));
    const fs::path path = root / name;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (!fs::exists(status)) return Fail("file not found: " + std::string(name));
    if (!fs::is_regular_file(status)) return Fail("not a file: " + std::string(name));
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot read: " + std::string(name));
    std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    if (in.bad()) return Fail("cannot read: " + std::string(name));
    return TextResult{true, std::move(text), {}};
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path SourceDataDir() {
    // The build names it (see CMakeLists.txt).
    return fs::path(SHOOTER_SOURCE_DATA_DIR);
}

}  // namespace

namespace detail {

void AsyncRead::Execute() {
    if (!cancelled.load(std::memory_order_relaxed)) {
        TextResult text = ReadFrom(root, name);
        Take(text.ok, std::move(text.text), std::move(text.error));
    }
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    finishedChanged_.notify_all();
}

void AsyncRead::WaitFinished() {
    std::unique_lock lock(mutex_);
    finishedChanged_.wait(lock, [this] { return finished_; });
}

}  // namespace detail

// Reads and parses one request at a time, in the order they were asked for. It touches only its
// queue and what a request holds, never the DataFolder or the engine.
class DataFolder::Worker {
public:
    Worker() : thread_([this] { Run(); }) {}

    // A read under way is finished first; queued ones are skipped (nobody waits for them any more).
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            for (auto& read : queue_) read->cancelled = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void Push(std::shared_ptr<detail::AsyncRead> read) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(read));
        }
        wake_.notify_one();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            std::shared_ptr<detail::AsyncRead> read = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            read->Execute();
            read.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<detail::AsyncRead>> queue_;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once everything above exists
};

// The frame thread's side of a read.
struct DataFolder::PendingRead {
    std::shared_ptr<detail::AsyncRead> read;
    std::function<void()> deliver;
    int64_t askedInFrame = 0;
    DisposablePtr subscription;
    bool done = false;

    // Whatever ends the request unread (a dispose, a shutdown) spares the worker its work.
    ~PendingRead() {
        if (read) read->cancelled = true;
    }

    void Finish(bool cancel) {
        done = true;
        if (cancel) read->cancelled = true;
        if (auto s = std::move(subscription)) s->Dispose();
        deliver = nullptr;
    }
};

DataFolder::DataFolder(const Time& time, FrameScheduler& frames, std::optional<fs::path> explicitRoot,
                       std::string_view gameName)
    : time_(time), frames_(frames) {
    std::error_code ec;
    if (explicitRoot) {
        root_ = *explicitRoot;
        if (!fs::is_directory(root_, ec)) Log::Error("[Data] the data folder {} does not exist", root_.string());
        return;
    }
    if (auto found = Locate(gameName)) {
        root_ = *found;
    } else {
        Log::Warning("[Data] no data folder found; every data file will be missing");
    }
}

DataFolder::~DataFolder() {
    for (auto& weak : pending_)
        if (auto read = weak.lock()) read->Finish(true);
    worker_.reset();  // waits for a read under way: it holds nothing of ours
}

std::vector<fs::path> DataFolder::Candidates(std::string_view gameName) {
    std::vector<fs::path> out;
    if (fs::path exe = ExecutableDir(); !exe.empty()) {
        out.push_back(exe / "data");
        out.push_back(exe.parent_path() / "data");
        if (IsAllowedName(gameName) && gameName.find('/') == std::string_view::npos)
            out.push_back(exe.parent_path() / "share" / gameName / "data");
    }
    if (fs::path source = SourceDataDir(); !source.empty()) out.push_back(source);
    return out;
}

std::optional<fs::path> DataFolder::Locate(std::string_view gameName) {
    std::error_code ec;
    for (const auto& dir : Candidates(gameName))
        if (fs::is_directory(dir, ec)) return dir.lexically_normal();
    return std::nullopt;
}

bool DataFolder::IsAllowedName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '/' || c == '-';
        if (!ok) return false;
    }
    // Split on '/': a leading '/' (absolute), "a//b" and a trailing '/' all give an empty part.
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<fs::path> DataFolder::Resolve(std::string_view name) const {
    if (!IsAllowedName(name)) return std::nullopt;
    return root_ / name;
}

TextResult DataFolder::ReadText(std::string_view name) const { return ReadFrom(root_, name); }

DisposablePtr DataFolder::ReadTextAsync(std::string_view name, ReadCallback callback) {
    std::function<void(ReadResult<std::string>)> deliver;
    if (callback) {
        deliver = [callback = std::move(callback)](ReadResult<std::string> result) {
            if (result.value) callback(true, std::move(*result.value), {});
            else callback(false, {}, std::move(result.error));
        };
    }
    return ReadAsync<std::string>(name, [](std::string text) { return text; }, std::move(deliver));
}

DisposablePtr DataFolder::Enqueue(std::string_view name, std::shared_ptr<detail::AsyncRead> read,
                                  std::function<void()> deliver) {
    read->root = root_;
    read->name = std::string(name);
    auto pending = std::make_shared<PendingRead>();
    pending->read = read;
    pending->deliver = std::move(deliver);
    pending->askedInFrame = time_.frameCount();

    if (!worker_) worker_ = std::make_unique<Worker>();
    worker_->Push(std::move(read));

    // The stream holds the only strong reference, so an engine shutdown (which clears the streams)
    // frees the request and its callback's captures.
    pending->subscription = frames_.EveryUpdate().Subscribe([pending](const int64_t& frame) {
        // A read asked for before this frame's streams ran would otherwise complete in its own frame.
        if (pending->done || frame <= pending->askedInFrame) return;
        std::shared_ptr<detail::AsyncRead> read = pending->read;
        std::function<void()> deliver = std::move(pending->deliver);
        read->WaitFinished();
        pending->Finish(false);
        if (deliver) Guarded("a file callback", deliver);
    });

    std::erase_if(pending_, [](const std::weak_ptr<PendingRead>& w) {
        auto r = w.lock();
        return !r || r->done;
    });
    pending_.push_back(pending);

    std::weak_ptr<PendingRead> weak = pending;
    return MakeDisposable([weak] {
        if (auto r = weak.lock()) r->Finish(true);
    });
}

std::size_t DataFolder::PendingReads() const {
    return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(), [](const auto& w) {
        auto r = w.lock();
        return r && !r->done;
    }));
}

}  // namespace engine
