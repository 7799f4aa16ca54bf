#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/data/Json.h"
#include "engine/log/Log.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// The shortest decimal that reads back as the same float, so the file shows 0.3 and not
// 0.30000001192092896.
json FloatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

std::optional<float> FloatFromJson(const json& j) {
    if (j.is_number()) {
        // Beyond float range is not something we wrote (and the cast would be undefined).
        return FloatFromDouble(j.get<double>());
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FsyncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    ::close(fd);
    return ok;
}

// Renames a bad file to <name>.corrupt-<n> with the first free n. Returns the new path.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        fs::path target = WithSuffix(path, fmt::format(".corrupt-{}", n));
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        return target;
    }
    error = "too many files moved aside already";
    return std::nullopt;
}

}  // namespace

// The disk side of the store. Its thread touches only the members below marked as its own and the
// files; everything the frame thread sees goes through mutex_. It never logs (the log is not
// thread-safe): the lines it would write wait in lines_ until the frame thread collects them.
class Prefs::Writer {
public:
    // What finished since the last Collect.
    struct News {
        uint64_t written = 0;  // number of the newest finished snapshot, 0 for none
        bool ok = false;       // whether that one reached the disk
        std::vector<LogLine> lines;
    };

    Writer(fs::path folder, bool fileIsGood)
        : folder_(std::move(folder)),
          main_(folder_ / kFileName),
          tmp_(WithSuffix(main_, ".tmp")),
          backup_(WithSuffix(main_, ".bak")),
          fileIsGood_(fileIsGood),
          thread_([this] { Run(); }) {}

    // Finishes the write under way and a queued one, then stops.
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    // Replaces a queued snapshot that has not started yet: only the newest is worth writing.
    void Submit(uint64_t number, std::string text) {
        {
            std::lock_guard lock(mutex_);
            queued_ = number;
            queuedText_ = std::move(text);
        }
        wake_.notify_one();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !busy_ && queued_ == 0; });
    }

    // Moves out what finished; false (and nothing taken) when nothing did.
    bool Collect(News& out) {
        std::lock_guard lock(mutex_);
        if (!news_) return false;
        news_ = false;
        out.written = written_;
        out.ok = writtenOk_;
        out.lines.swap(lines_);
        lines_.clear();
        return true;
    }

private:
    void Run() {
        std::string text;
        std::vector<LogLine> lines;
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || queued_ != 0; });
            if (queued_ == 0) return;  // stopping, and nothing left to write
            const uint64_t number = std::exchange(queued_, 0);
            text.swap(queuedText_);
            busy_ = true;
            lock.unlock();

            const bool ok = Write(text, lines);

            lock.lock();
            written_ = number;
            writtenOk_ = ok;
            news_ = true;
            for (auto& line : lines) lines_.push_back(std::move(line));
            lines.clear();
            busy_ = false;
            idle_.notify_all();
        }
    }

    // One line per run of failures; the first write that works again says so.
    void Failed(const std::string& what, std::vector<LogLine>& lines) {
        if (failing_) return;
        failing_ = true;
        lines.push_back({LogLevel::Error,
                         fmt::format("[Prefs] cannot write {}: {}; keeping preferences in memory and retrying on the next change",
                                     main_.string(), what)});
    }

    bool Write(const std::string& text, std::vector<LogLine>& lines) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec) {
            Failed(fmt::format("cannot create the folder ({})", ec.message()), lines);
            return false;
        }

        // 0600: values can be secrets.
        const int fd = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            Failed(ErrnoText(), lines);
            return false;
        }
        bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
        std::string error = ok ? "" : ErrnoText();
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = ErrnoText();
        }
        auto fail = [&](const std::string& what) {
            fs::remove(tmp_, ec);
            Failed(what, lines);
            return false;
        };
        if (!ok) return fail(error);

        if (fs::exists(main_, ec)) {
            if (fileIsGood_) {
                // A hard link keeps the old file whole under the backup name without copying it; the
                // rename below then points prefs.json at the new one.
                const fs::path backupTmp = WithSuffix(backup_, ".tmp");
                fs::remove(backupTmp, ec);
                fs::create_hard_link(main_, backupTmp, ec);
                if (ec) {
                    fs::copy_file(main_, backupTmp, fs::copy_options::overwrite_existing, ec);
                    if (!ec && !FsyncPath(backupTmp, O_RDONLY)) ec = std::error_code(errno, std::generic_category());
                }
                if (!ec) fs::rename(backupTmp, backup_, ec);
                if (ec)
                    lines.push_back({LogLevel::Warning,
                                     fmt::format("[Prefs] could not keep a backup of {}: {}", main_.string(), ec.message())});
            } else {
                // Something we could not read or parse earlier: keep it rather than overwrite it.
                std::string asideError;
                if (!MoveAside(main_, asideError)) return fail("cannot move the old file aside (" + asideError + ")");
            }
        }

        fs::rename(tmp_, main_, ec);
        if (ec) return fail(ec.message());
        FsyncPath(folder_, O_RDONLY | O_DIRECTORY);
        fileIsGood_ = true;
        if (failing_) {
            failing_ = false;
            lines.push_back({LogLevel::Info, fmt::format("[Prefs] {} written again", main_.string())});
        }
        return true;
    }

    // Fixed at construction, read by both threads.
    const fs::path folder_;
    const fs::path main_;
    const fs::path tmp_;
    const fs::path backup_;

    // The writer thread's own.
    bool fileIsGood_;       // prefs.json on disk is one we loaded or wrote, so worth a backup
    bool failing_ = false;  // in a run of failed writes, already reported

    // Shared, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;  // a snapshot queued, or stop
    std::condition_variable idle_;  // a write finished
    uint64_t queued_ = 0;           // number of the queued snapshot, 0 for none
    std::string queuedText_;
    bool busy_ = false;
    bool stop_ = false;
    bool news_ = false;
    uint64_t written_ = 0;
    bool writtenOk_ = false;
    std::vector<LogLine> lines_;

    std::thread thread_;  // last: it starts once everything above exists
};

Prefs::Prefs(std::optional<fs::path> folder) : folder_(std::move(folder)) {
    if (!folder_) return;
    Lock();
    Load();
}

Prefs::~Prefs() {
    Save();
    writer_.reset();  // the last write has finished; the lock must outlive it
    if (lockFd_ >= 0) ::close(lockFd_);  // closing the only descriptor releases the lock
}

void Prefs::Lock() {
    // flock belongs to the open file description, so two stores in one process exclude each other
    // as two processes do.
    std::error_code ec;
    fs::create_directories(*folder_, ec);
    const fs::path lockFile = *folder_ / kLockFileName;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // An unusable folder shows again on the first write; nothing to protect until then.
        Log::Warning("[Prefs] cannot lock {}: {}", lockFile.string(), ErrnoText());
        return;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        if (error == EWOULDBLOCK) {
            ::close(fd);
            throw SaveFolderInUse(
                fmt::format("the save folder {} is in use by another copy of the game", folder_->string()));
        }
        Log::Warning("[Prefs] cannot lock {}: {}", lockFile.string(), std::strerror(error));
        break;
    }
    lockFd_ = fd;
}

std::optional<fs::path> Prefs::DefaultFolder(std::string_view gameName) {
    // One folder below the data home, never above or beside it.
    if (gameName.empty() || gameName == "." || gameName == ".." ||
        gameName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        Log::Error("[Prefs] \"{}\" is not a folder name; preferences stay in memory", gameName);
        return std::nullopt;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / gameName;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / gameName;
    return std::nullopt;
}

fs::path Prefs::file() const { return folder_ ? *folder_ / kFileName : fs::path(); }

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Bitwise for floats would be stricter, but == treats NaN as a change, which only costs a write.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    MarkChanged();
}

void Prefs::MarkChanged() { changed_ = folder_.has_value(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    MarkChanged();
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    MarkChanged();
}

void Prefs::Save() {
    if (!folder_) return;
    // Settle what is under way first, so that a failed last write is known and tried again here.
    WaitForWrites();
    if (!dirty()) return;
    Submit();
    WaitForWrites();
}

void Prefs::FlushIfDirty() {
    Collect();
    if (changed_) Submit();
}

void Prefs::WaitForWrites() {
    if (!writer_) return;
    writer_->WaitIdle();
    Collect();
}

// ---------------------------------------------------------------------------------------------
// Loading

bool Prefs::TryLoad(const fs::path& path, bool& corrupt) {
    corrupt = false;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Log::Error("[Prefs] cannot read {}", path.string());
        return false;
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser's own message quotes the text it choked on, which may be a value: only the offset.
        Log::Warning("[Prefs] {} does not parse (error near byte {})", path.string(), e.byte);
        corrupt = true;
        return false;
    } catch (const json::exception& e) {
        // A number beyond the range of a double, and whatever else the library refuses.
        Log::Warning("[Prefs] {} does not parse (library error {})", path.string(), e.id);
        corrupt = true;
        return false;
    }
    if (!root.is_object()) {
        Log::Warning("[Prefs] {} does not hold an object", path.string());
        corrupt = true;
        return false;
    }

    std::map<std::string, Value, std::less<>> loaded;
    for (auto& [key, entry] : root.items()) {
        std::optional<Value> value;
        if (entry.is_object() && entry.size() == 1) {
            if (auto i = entry.find("int"); i != entry.end() && i->is_number_integer()) {
                // Out-of-range numbers were not written by us; treat them like any foreign entry.
                if (i->is_number_unsigned() ? i->get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                            : (i->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                               i->get<int64_t>() <= std::numeric_limits<int>::max()))
                    value = Value(static_cast<int>(i->get<int64_t>()));
            } else if (auto f = entry.find("float"); f != entry.end()) {
                if (auto v = FloatFromJson(*f)) value = Value(*v);
            } else if (auto s = entry.find("string"); s != entry.end() && s->is_string()) {
                value = Value(s->get<std::string>());
            }
        }
        if (value) {
            loaded.emplace(key, std::move(*value));
        } else {
            Log::Warning("[Prefs] {}: ignored key '{}' (not a stored int, float or string)", path.string(), key);
        }
    }
    if (loaded.empty() && !root.empty()) {
        // Nothing of ours in it: a damaged file, not an empty store, so it must not become the backup.
        Log::Warning("[Prefs] {} holds no readable entry", path.string());
        corrupt = true;
        return false;
    }
    values_ = std::move(loaded);
    return true;
}

void Prefs::Load() {
    const fs::path main = file();
    const fs::path backup = WithSuffix(main, ".bak");
    std::error_code ec;
    bool troubled = false;

    if (fs::exists(main, ec)) {
        bool corrupt = false;
        if (TryLoad(main, corrupt)) {
            fileIsGood_ = true;
            return;
        }
        troubled = true;
        if (corrupt) {
            std::string error;
            if (auto aside = MoveAside(main, error)) {
                Log::Warning("[Prefs] moved {} aside to {}", main.string(), aside->filename().string());
            } else {
                Log::Error("[Prefs] could not move {} aside: {}", main.string(), error);
            }
        }
    } else if (fs::exists(backup, ec)) {
        Log::Warning("[Prefs] {} is missing but a backup exists", main.string());
        troubled = true;
    }

    if (troubled && fs::exists(backup, ec)) {
        bool corrupt = false;
        if (TryLoad(backup, corrupt)) {
            Log::Warning("[Prefs] loaded the backup {}", backup.string());
            changed_ = true;  // put a good prefs.json back at the first flush
            return;
        }
        if (corrupt) {
            std::string error;
            if (auto aside = MoveAside(backup, error)) {
                Log::Warning("[Prefs] moved {} aside to {}", backup.string(), aside->filename().string());
            } else {
                Log::Error("[Prefs] could not move {} aside: {}", backup.string(), error);
            }
        }
    }
    if (troubled) Log::Error("[Prefs] starting from default preferences");
}

// ---------------------------------------------------------------------------------------------
// Writing

std::string Prefs::Serialise() const {
    json root = json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) root[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value)) root[key] = {{"float", FloatToJson(*f)}};
        else root[key] = {{"string", std::get<std::string>(value)}};
    }
    // Invalid UTF-8 in a string is replaced rather than thrown: a setting must never stop a save.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void Prefs::Submit() {
    if (!writer_) writer_ = std::make_unique<Writer>(*folder_, fileIsGood_);
    writer_->Submit(++submitted_, Serialise());
    changed_ = false;
    unconfirmed_ = true;
}

void Prefs::Collect() {
    if (!writer_) return;
    Writer::News news;
    if (!writer_->Collect(news)) return;
    for (const LogLine& line : news.lines) Log::Write(line.level, line.text);
    // An older snapshot finishing says nothing about the newer one still queued.
    if (news.written == submitted_) unconfirmed_ = !news.ok;
}

}  // namespace engine
