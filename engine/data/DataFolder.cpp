#include "engine/data/DataFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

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

struct DataFolder::PendingRead {
    fs::path root;
    std::string name;
    ReadCallback callback;
    int64_t askedInFrame = 0;
    DisposablePtr subscription;
    bool done = false;

    void Finish() {
        done = true;
        if (auto s = std::move(subscription)) s->Dispose();
        callback = nullptr;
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
        if (auto read = weak.lock()) read->Finish();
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
    auto read = std::make_shared<PendingRead>();
    read->root = root_;
    read->name = std::string(name);
    read->callback = std::move(callback);
    read->askedInFrame = time_.frameCount();

    // The stream holds the only strong reference, so an engine shutdown (which clears the streams)
    // frees the request and its callback's captures.
    read->subscription = frames_.EveryUpdate().Subscribe([read](const int64_t& frame) {
        // A read asked for before this frame's streams ran would otherwise complete in its own frame.
        if (read->done || frame <= read->askedInFrame) return;
        ReadCallback callback = std::move(read->callback);
        read->Finish();
        TextResult result = ReadFrom(read->root, read->name);
        if (!callback) return;
        Guarded("a file callback",
                [&] { callback(result.ok, std::move(result.text), std::move(result.error)); });
    });

    std::erase_if(pending_, [](const std::weak_ptr<PendingRead>& w) {
        auto r = w.lock();
        return !r || r->done;
    });
    pending_.push_back(read);

    std::weak_ptr<PendingRead> weak = read;
    return MakeDisposable([weak] {
        if (auto r = weak.lock()) r->Finish();
    });
}

std::size_t DataFolder::PendingReads() const {
    return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(), [](const auto& w) {
        auto r = w.lock();
        return r && !r->done;
    }));
}

}  // namespace engine
