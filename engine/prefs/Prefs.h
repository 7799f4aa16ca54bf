#pragma once
// The preference store: ints, floats and strings by key, kept in one JSON file (prefs.json) in a
// folder, or only in memory. Changes are written when the engine flushes at the end of the frame
// and at shutdown, atomically (temporary file, fsync, rename, folder fsync); the file being replaced
// is kept as prefs.json.bak. A file that does not parse is moved aside, never deleted.
//
// The frame thread only turns the values into text; the store's writer thread does the disk work,
// one write at a time and in order. Snapshots that queue while a write runs coalesce: only the
// newest is written next. What the writer has to report is logged on the frame thread, at the next
// flush or Save.
//
// One store at a time owns a folder: it holds an advisory lock on prefs.lock there for its life, so
// a second copy of the game on the same save is refused instead of interleaving its writes.
//
// Values can hold secrets: the log names files and keys, never values.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Thrown by a store whose folder another store (in this process or another) holds.
class SaveFolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kLockFileName = "prefs.lock";

    // No folder: purely in memory, nothing is ever written. With a folder: locks it and loads
    // prefs.json from it (created on the first write if missing). Throws SaveFolderInUse when
    // another store holds the folder.
    explicit Prefs(std::optional<std::filesystem::path> folder = std::nullopt);
    ~Prefs();  // saves unsaved changes and waits for the writer to finish
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // $XDG_DATA_HOME/<gameName>, else ~/.local/share/<gameName>; none when neither can be found or
    // the name is not a plain folder name (then with an error line).
    static std::optional<std::filesystem::path> DefaultFolder(std::string_view gameName);

    // A key holding another kind reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes now if there are unsaved changes (again, after a failed write), and returns once
    // everything handed to the writer is on disk or has failed.
    void Save();
    // The engine's end-of-frame call: hands the changed values to the writer and returns without
    // waiting for it. After a failed write it waits for the next change before trying again, so an
    // unwritable folder costs nothing per frame.
    void FlushIfDirty();
    // Returns once the writer has finished what it was handed, handing it nothing new.
    void WaitForWrites();

    bool inMemory() const { return !folder_; }
    // Changes not yet known to be on disk.
    bool dirty() const { return changed_ || unconfirmed_; }
    const std::optional<std::filesystem::path>& folder() const { return folder_; }
    // The file path (empty in memory).
    std::filesystem::path file() const;

private:
    using Value = std::variant<int, float, std::string>;

    class Writer;

    void Put(std::string_view key, Value value);
    void MarkChanged();
    void Lock();
    void Load();
    bool TryLoad(const std::filesystem::path& path, bool& corrupt);
    std::string Serialise() const;
    void Submit();
    void Collect();

    std::optional<std::filesystem::path> folder_;
    std::map<std::string, Value, std::less<>> values_;
    bool changed_ = false;      // values differ from the last snapshot handed to the writer
    bool unconfirmed_ = false;  // the last snapshot handed over is not known to be written
    uint64_t submitted_ = 0;    // number of the last snapshot handed over
    bool fileIsGood_ = false;   // prefs.json on disk is one we loaded, so worth a backup (until the writer starts)
    int lockFd_ = -1;           // holds the folder's lock while open
    std::unique_ptr<Writer> writer_;  // started by the first write; joined before the lock goes
};

}  // namespace engine
