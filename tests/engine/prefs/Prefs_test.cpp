/*
 * Runs the preference store against real files in a temporary folder: typed values, the moment of
 * writing, the backup, damaged files, the folder lock, failed writes and the default location.
 * Most tests set values, then flush, save or destroy the store, and read prefs.json back through a
 * new store or as raw JSON. Each entry on disk is an object with one member named after its kind,
 * such as {"level": {"int": 3}}. FlushIfDirty and an engine step leave the write to a writer, so
 * tests call WaitForWrites before looking at the disk; after Save they look at once.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Values written in these tests contain this marker, so a log line that leaks a value is easy to spot.
constexpr const char* kSecret = "s3cret";


// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, not an error, so tests check existence separately where it matters.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The stream closes on return, so a store opened on the next line sees
// the full text.
void Spit(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// The file's content as JSON, or none when it is missing.
std::optional<json> OnDisk(const fs::path& folder) {
    const fs::path p = folder / "prefs.json";
    if (!fs::exists(p)) return std::nullopt;
    // Malformed text makes the parse throw, so a half-written file fails the test instead of
    // passing for a missing one.
    return json::parse(Slurp(p));
}

// Appends without a separator: "save" with ".away" becomes the sibling "save.away", where the /
// operator would give the child "save/.away".
fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

EngineOptions WithSaveDir(const fs::path& dir) {
    EngineOptions options;
    options.saveDir = dir;
    return options;
}

// Restores an environment variable when the test ends.
struct EnvOverride {
    std::string name;
    // None means the variable was unset, which is not the same as set to an empty string; the
    // destructor needs the difference to restore it exactly.
    std::optional<std::string> old;
    EnvOverride(std::string n, const char* value) : name(std::move(n)) {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive a change to the environment.
        if (const char* v = std::getenv(name.c_str())) old = v;
        // A null value unsets the variable, while "" sets it to empty. The default folder tests
        // use both.
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }
    ~EnvOverride() {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

}  // namespace

// Stores declared in a test body are destroyed before the fixture, so their final save still finds
// the folder, and what they log while closing is still captured.
class PrefsTest : public ::testing::Test {
protected:
    PrefsTest() { Log::SetConsoleEnabled(false); }
    ~PrefsTest() override {
        // Looks at whatever the capture still holds after the body has ended, so every test also
        // checks for leaks without asking for it.
        for (const auto& line : log_.lines())
            EXPECT_EQ(line.text.find(kSecret), std::string::npos) << "a value leaked into the log: " << line.text;
        Log::SetConsoleEnabled(true);
    }

    // Matches a fragment at any level, for messages whose exact wording or path is not the point
    // of the test.
    bool Logged(std::string_view part) const {
        for (const auto& line : log_.lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path File() const { return dir_.path / "prefs.json"; }
    fs::path Backup() const { return dir_.path / "prefs.json.bak"; }

    TempFolder dir_{"prefs"};
    LogCapture log_;
};

// --- values and kinds ---------------------------------------------------------------------------

TEST_F(PrefsTest, EveryKindReadsBackAsTheSameKindAfterAReload) {
    const float inf = std::numeric_limits<float>::infinity();
    {
        // The inner scope matters: the store has to be gone, and its hold on the folder with it,
        // before a second one can open the same folder.
        Prefs p(dir_.path);
        p.SetInt("first_start", 0);
        p.SetInt("min", std::numeric_limits<int>::min());
        p.SetInt("max", std::numeric_limits<int>::max());
        p.SetFloat("whole", 2.0f);
        p.SetFloat("sens", 0.3f);
        p.SetFloat("tiny", -1e-30f);
        // JSON has no literal for infinity, so this value cannot be stored as a plain number and
        // still has to come back.
        p.SetFloat("far", inf);
        p.SetFloat("largest", std::numeric_limits<float>::max());  // its shortest text is above it as a double
        p.SetFloat("lowest", std::numeric_limits<float>::lowest());
        // Quotes need escaping in JSON, and the last two bytes are one UTF-8 character that must
        // not be split or altered.
        p.SetString("name", "Ann \"the\" \xC3\xA9");
        p.SetString("empty", "");
        p.Save();
    }
    Prefs p(dir_.path);
    // The default differs from the stored 0, so a lost key would read as 1 and fail.
    EXPECT_EQ(p.GetInt("first_start", 1), 0);
    EXPECT_EQ(p.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(p.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(p.GetFloat("whole"), 2.0f);
    EXPECT_EQ(p.GetFloat("sens"), 0.3f);
    EXPECT_EQ(p.GetFloat("tiny"), -1e-30f);
    EXPECT_EQ(p.GetFloat("far"), inf);
    EXPECT_EQ(p.GetFloat("largest"), std::numeric_limits<float>::max());
    EXPECT_EQ(p.GetFloat("lowest"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(p.GetString("name"), "Ann \"the\" \xC3\xA9");
    // A stored empty string counts as present; only HasKey or a non-empty default can tell it from
    // a missing key.
    EXPECT_TRUE(p.HasKey("empty"));
    EXPECT_EQ(p.GetString("empty", "x"), "");

    // The kinds are in the file itself: a whole float stays a float, and floats are written short.
    const json j = *OnDisk(dir_.path);
    EXPECT_TRUE(j["first_start"]["int"].is_number_integer());
    EXPECT_TRUE(j["whole"]["float"].is_number_float());
    // The line break right after 0.3 rules out the widened form: 0.3f turned into a double would
    // print as 0.30000001192092896.
    EXPECT_NE(Slurp(File()).find("0.3\n"), std::string::npos) << Slurp(File());
}

TEST_F(PrefsTest, AKeyOfAnotherKindOrAMissingKeyReadsAsTheDefault) {
    Prefs p;  // in memory
    p.SetInt("i", 5);
    p.SetFloat("f", 1.5f);
    p.SetString("s", "x");
    // No conversion between kinds: the stored int 5 gives the default 9.0, not 5.0.
    EXPECT_EQ(p.GetFloat("i", 9.0f), 9.0f);
    EXPECT_EQ(p.GetString("i", "d"), "d");
    EXPECT_EQ(p.GetInt("f", 7), 7);
    EXPECT_EQ(p.GetInt("s", 7), 7);
    EXPECT_EQ(p.GetInt("missing"), 0);
    EXPECT_EQ(p.GetString("missing"), "");
    EXPECT_FALSE(p.HasKey("missing"));

    // Setting another kind replaces the value.
    p.SetString("i", "now text");
    EXPECT_EQ(p.GetInt("i", -1), -1);
    EXPECT_EQ(p.GetString("i"), "now text");
}

TEST_F(PrefsTest, DeletesAreSavedToo) {
    {
        Prefs p(dir_.path);
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        // Puts both keys on disk first, so the deletion of "a" is a separate change that the
        // destructor has to write.
        p.Save();
        p.DeleteKey("a");
        EXPECT_FALSE(p.HasKey("a"));
    }
    {
        Prefs p(dir_.path);
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_EQ(p.GetInt("b"), 2);
        p.DeleteAll();
    }
    Prefs p(dir_.path);
    EXPECT_FALSE(p.HasKey("b"));
    // Deleting everything leaves a file with an empty object rather than no file.
    EXPECT_EQ(*OnDisk(dir_.path), json::object());
}

// --- when it writes -----------------------------------------------------------------------------

TEST_F(PrefsTest, AChangeReachesTheDiskAtTheEndOfItsFrameAndNotBefore) {
    Engine engine(WithSaveDir(dir_.path));
    // Tells three outcomes apart: the callback never ran (none), it ran before any file existed
    // (false), or the file was already there (true).
    std::optional<bool> onDiskInsideTheFrame;
    auto sub = engine.scheduler().EveryUpdate().Subscribe([&](const int64_t& frame) {
        if (frame != 2) return;
        engine.prefs().SetString("token", std::string(kSecret) + "-1");
        onDiskInsideTheFrame = OnDisk(dir_.path).has_value();
    });
    engine.Step(1.0 / 60);
    // Waiting first gives a wrongly queued write time to land, so the check for no file is not
    // just a lucky race.
    engine.prefs().WaitForWrites();
    EXPECT_FALSE(OnDisk(dir_.path)) << "nothing changed in frame 1";
    engine.Step(1.0 / 60);
    engine.prefs().WaitForWrites();
    ASSERT_TRUE(onDiskInsideTheFrame.has_value());
    EXPECT_FALSE(*onDiskInsideTheFrame);
    ASSERT_TRUE(OnDisk(dir_.path));
    EXPECT_EQ((*OnDisk(dir_.path))["token"]["string"], std::string(kSecret) + "-1");

    // A change between frames belongs to the next frame.
    engine.prefs().SetInt("level", 3);
    // WaitForWrites only waits for writes already handed over. It does not flush, so "level" stays
    // off the disk until the next Step.
    engine.prefs().WaitForWrites();
    EXPECT_FALSE(OnDisk(dir_.path)->contains("level"));
    engine.Step(1.0 / 60);
    engine.prefs().WaitForWrites();
    EXPECT_TRUE(OnDisk(dir_.path)->contains("level"));
    // Ends the subscription while the engine and the locals its callback refers to are still
    // alive.
    sub->Dispose();
}

TEST_F(PrefsTest, AFrameWithoutARealChangeWritesNothing) {
    Engine engine(WithSaveDir(dir_.path));
    engine.prefs().SetInt("level", 3);
    engine.Step(1.0 / 60);
    engine.prefs().WaitForWrites();
    ASSERT_TRUE(fs::exists(File()));
    // With the file removed, any later write shows up as the file coming back, even one with
    // identical content.
    fs::remove(File());

    engine.Step(1.0 / 60);
    engine.prefs().SetInt("level", 3);  // same value
    engine.Step(1.0 / 60);
    engine.prefs().WaitForWrites();
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefsTest, ShutdownSavesWhatTheLastFrameDidNotWrite) {
    {
        Engine engine(WithSaveDir(dir_.path));
        engine.Step(1.0 / 60);
        // No Step follows, so only the engine's destruction can bring this value to disk.
        engine.prefs().SetInt("quit", 1);
    }
    {
        Prefs p(dir_.path);
        EXPECT_EQ(p.GetInt("quit"), 1);
        p.SetInt("quit", 2);  // a plain store saves when it goes away
    }
    EXPECT_EQ((*OnDisk(dir_.path))["quit"]["int"], 2);
}

TEST_F(PrefsTest, TheFileBeingReplacedIsKeptAsTheBackup) {
    Prefs p(dir_.path);
    p.SetInt("a", 1);
    p.Save();
    EXPECT_FALSE(fs::exists(Backup())) << "there was nothing to keep before the first save";
    // Kept as raw text, so the backup can be compared byte for byte with the file it came from.
    const std::string first = Slurp(File());

    p.SetInt("a", 2);
    p.Save();
    ASSERT_TRUE(fs::exists(Backup()));
    EXPECT_EQ(Slurp(Backup()), first);
    EXPECT_EQ((*OnDisk(dir_.path))["a"]["int"], 2);

    p.SetInt("a", 3);
    p.Save();
    // There is one generation of backup: after saving 1, 2 and 3, prefs.json holds 3, the backup
    // holds 2, and 1 is gone.
    EXPECT_EQ(json::parse(Slurp(Backup()))["a"]["int"], 2);
    EXPECT_FALSE(fs::exists(dir_.path / "prefs.json.tmp"));
    EXPECT_FALSE(fs::exists(dir_.path / "prefs.json.bak.tmp"));
}

TEST_F(PrefsTest, AMissingFolderIsCreated) {
    // Two missing levels, so creating just the last folder would not be enough.
    const fs::path deep = dir_.path / "a" / "b";
    {
        Prefs p(deep);
        p.SetInt("x", 1);
    }
    EXPECT_TRUE(fs::exists(deep / "prefs.json"));
}

// --- damaged files ------------------------------------------------------------------------------

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndTheBackupIsUsed) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"cut short", std::string(R"({"token": {"string": ")") + kSecret + "-new"},
        {"not an object", std::string(R"([")") + kSecret + R"("])"},
        {"empty", ""},
        {"not JSON", std::string(kSecret) + " garbage"},
        // Valid syntax, but the library refuses the number (not a parse error).
        {"a number beyond a double", std::string(R"({"token": {"string": ")") + kSecret + R"("}, "x": {"float": 1e400}})"},
        {"an integer beyond a double", R"({"x": {"int": 1)" + std::string(400, '0') + "}}"},
        // Parses, but nothing in it is ours: taken as good it would push the backup out at the next write.
        {"no readable entry", std::string(R"({"token": ")") + kSecret + R"(", "level": [3]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per case keeps the numbering apart, so each damaged file is expected as
        // corrupt-1.
        TempFolder dir{"prefs"};
        const std::string backup = std::string(R"({"token": {"string": ")") + kSecret + R"(-old"}})";
        Spit(dir.path / "prefs.json", c.text);
        Spit(dir.path / "prefs.json.bak", backup);
        // Drops the lines of the previous case, so the messages checked below come from this load.
        log_.Clear();

        // The constructor does the loading, including the move aside and the fall back to the
        // backup.
        Prefs p(dir.path);
        EXPECT_EQ(p.GetString("token"), std::string(kSecret) + "-old");
        ASSERT_TRUE(fs::exists(dir.path / "prefs.json.corrupt-1")) << "moved aside, never deleted";
        EXPECT_EQ(Slurp(dir.path / "prefs.json.corrupt-1"), c.text);
        EXPECT_TRUE(Logged("aside to prefs.json.corrupt-1"));
        EXPECT_TRUE(Logged("loaded the backup"));

        // The next flush puts a good prefs.json back, and the backup is left as it was.
        p.FlushIfDirty();
        p.WaitForWrites();
        EXPECT_EQ((*OnDisk(dir.path))["token"]["string"], std::string(kSecret) + "-old");
        // The damaged file was already moved away, so this write had no prefs.json to turn into a
        // backup and the old one stays.
        EXPECT_EQ(Slurp(dir.path / "prefs.json.bak"), backup);
    }
}

TEST_F(PrefsTest, EachDamagedFileGetsItsOwnName) {
    Spit(File(), "{");
    { Prefs p(dir_.path); }
    // A different text from the first, so a second file moved over corrupt-1 would be noticed as
    // well as one that was lost.
    Spit(File(), "{{");
    { Prefs p(dir_.path); }
    EXPECT_EQ(Slurp(dir_.path / "prefs.json.corrupt-1"), "{");
    EXPECT_EQ(Slurp(dir_.path / "prefs.json.corrupt-2"), "{{");
}

TEST_F(PrefsTest, ADamagedFileAndADamagedBackupGiveTheDefaults) {
    Spit(File(), std::string("{\"a\": \"") + kSecret);
    Spit(Backup(), std::string("[\"") + kSecret + "\"]");
    Prefs p(dir_.path);
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetInt("first_start", 1), 1);
    EXPECT_TRUE(fs::exists(dir_.path / "prefs.json.corrupt-1"));
    EXPECT_TRUE(fs::exists(dir_.path / "prefs.json.bak.corrupt-1"));
    EXPECT_TRUE(log_.Contains("[Prefs] starting from default preferences"));

    // A fresh start writes a fresh file, and there is no stale backup to keep.
    p.SetInt("first_start", 0);
    p.Save();
    EXPECT_EQ((*OnDisk(dir_.path))["first_start"]["int"], 0);
    // Both old files were moved aside during loading, so the first save has nothing to keep.
    EXPECT_FALSE(fs::exists(Backup()));
}

TEST_F(PrefsTest, AMissingFileWithABackupUsesTheBackup) {
    Spit(Backup(), R"({"a": {"int": 4}})");
    Prefs p(dir_.path);
    EXPECT_EQ(p.GetInt("a"), 4);
    EXPECT_TRUE(Logged("is missing but a backup exists"));
}

TEST_F(PrefsTest, EntriesOfAnUnknownShapeAreSkippedByKey) {
    // One good entry beside five bad ones: text under "int", a number above the int maximum of
    // 2147483647, one above the float maximum of about 3.4e38, a value without a kind, and an
    // entry with two kinds.
    Spit(File(), std::string(R"({"good": {"int": 1},
                                 "wrongKind": {"int": ")") + kSecret + R"("},
                                 "tooBig": {"int": 99999999999},
                                 "hugeFloat": {"float": 1e300},
                                 "bare": ")" + kSecret + R"(",
                                 "two": {"int": 1, "float": 2.0}})");
    Prefs p(dir_.path);
    EXPECT_EQ(p.GetInt("good"), 1);
    for (const char* key : {"wrongKind", "tooBig", "hugeFloat", "bare", "two"}) {
        EXPECT_FALSE(p.HasKey(key)) << key;
        // The message names the key but not its value; two of these entries hold the marker, which
        // the fixture looks for in the log.
        EXPECT_TRUE(Logged(std::string("ignored key '") + key + "'")) << key;
    }
    // One readable entry is enough for the file to count as ours, so it is not moved aside.
    EXPECT_FALSE(fs::exists(dir_.path / "prefs.json.corrupt-1")) << "the file itself was fine";
}

TEST_F(PrefsTest, AFileWithNothingReadableNeverReplacesTheBackup) {
    const std::string backup = R"({"level": {"int": 7}})";
    // Valid JSON, but its values are not objects with a kind, so no entry can be read.
    const std::string foreign = R"({"level": 9, "sound": "on"})";
    Spit(File(), foreign);
    Spit(Backup(), backup);
    {
        Prefs p(dir_.path);
        EXPECT_EQ(p.GetInt("level"), 7);
        p.SetInt("level", 8);
        // The foreign file is already moved aside, so this save rotates nothing and the backup
        // still holds 7. The next save moves the 8 written here into the backup.
        p.Save();
        p.SetInt("level", 9);
        p.Save();  // rotates the file we wrote, not the foreign one
    }
    EXPECT_EQ(Slurp(dir_.path / "prefs.json.corrupt-1"), foreign);
    EXPECT_EQ(json::parse(Slurp(Backup()))["level"]["int"], 8);
    EXPECT_EQ((*OnDisk(dir_.path))["level"]["int"], 9);
}

TEST_F(PrefsTest, AnEmptyObjectIsAnEmptyStoreNotADamagedFile) {
    Spit(File(), "{}");
    Prefs p(dir_.path);
    EXPECT_FALSE(fs::exists(dir_.path / "prefs.json.corrupt-1"));
    // Nothing was recovered, so nothing needs writing back, unlike a load from the backup.
    EXPECT_FALSE(p.dirty());
}

// --- one store per folder -----------------------------------------------------------------------

TEST_F(PrefsTest, ASecondStoreOnTheSameFolderIsRefusedWhileTheFirstLives) {
    // Held by pointer so that the test can end the first store halfway through.
    auto first = std::make_unique<Prefs>(dir_.path);
    first->SetInt("level", 1);
    try {
        Prefs second(dir_.path);
        ADD_FAILURE() << "two stores hold one folder";
    } catch (const SaveFolderInUse& e) {
        EXPECT_EQ(std::string(e.what()), "the save folder " + dir_.path.string() + " is in use by another copy of the game");
    }
    // The refused store wrote nothing and took nothing away.
    EXPECT_FALSE(fs::exists(File()));
    // Destroying the first store saves its pending value and releases the folder.
    first.reset();
    EXPECT_EQ((*OnDisk(dir_.path))["level"]["int"], 1);

    Prefs again(dir_.path);  // the lock went with the first store
    EXPECT_EQ(again.GetInt("level"), 1);
    // Opened while "again" still holds the parent folder: the lock covers one folder, not those
    // below it.
    Prefs elsewhere(dir_.path / "other");  // another folder is another save
    Prefs inMemory;
}

TEST_F(PrefsTest, ASecondEngineOnTheSameSaveFolderIsRefused) {
    Engine first(WithSaveDir(dir_.path));
    // The refusal comes out of the engine's constructor unchanged, and the checks below show the
    // first engine can still write.
    EXPECT_THROW(Engine second(WithSaveDir(dir_.path)), SaveFolderInUse);
    first.prefs().SetInt("level", 2);
    first.Step(1.0 / 60);
    first.prefs().WaitForWrites();
    EXPECT_EQ((*OnDisk(dir_.path))["level"]["int"], 2);
}

// --- an unwritable folder -----------------------------------------------------------------------

TEST_F(PrefsTest, AnUnwritableFolderLogsOnceKeepsValuesAndRetriesOnTheNextChange) {
    // A regular file where a folder should be stops even root from creating the folder.
    const fs::path blocker = dir_.path / "blocker";
    Spit(blocker, "");
    // The constructor does not throw for a folder it cannot create; the trouble is reported when a
    // write fails.
    Prefs p(blocker / "save");

    p.SetString("token", std::string(kSecret) + "-1");
    p.FlushIfDirty();
    p.FlushIfDirty();
    p.SetInt("level", 2);
    p.FlushIfDirty();
    p.Save();
    // The flushes and the Save are one run of failures, so they share one error line.
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(Logged("cannot write"));
    EXPECT_EQ(p.GetInt("level"), 2);
    EXPECT_TRUE(p.dirty());

    fs::remove(blocker);
    // The folder could be created now, but nothing has changed since the last failed write, so
    // this flush does not try again.
    p.FlushIfDirty();
    p.WaitForWrites();
    EXPECT_FALSE(fs::exists(blocker / "save" / "prefs.json")) << "no retry until something changes";
    p.SetInt("level", 3);
    p.FlushIfDirty();
    p.WaitForWrites();
    ASSERT_TRUE(OnDisk(blocker / "save"));
    EXPECT_EQ((*OnDisk(blocker / "save"))["level"]["int"], 3);
    // A write holds the whole store, so the token that failed to reach the disk earlier arrives
    // together with the new level.
    EXPECT_EQ((*OnDisk(blocker / "save"))["token"]["string"], std::string(kSecret) + "-1");
    EXPECT_TRUE(Logged("written again"));
    EXPECT_FALSE(p.dirty());
}

// --- the writer thread -------------------------------------------------------------------------

TEST_F(PrefsTest, QuitWaitsForTheWriteHandedToTheWriter) {
    struct Case {
        const char* what;
        // Has to destroy its store or engine before it returns, because the check afterwards opens
        // the same folder.
        std::function<void(const fs::path&)> run;  // changes "level" last to 7, then quits at once
    };
    const Case cases[] = {
        {"a store flushed, then destroyed",
         [](const fs::path& dir) {
             Prefs p(dir);
             p.SetInt("level", 7);
             // There is no WaitForWrites on purpose: the destructor alone has to see the write
             // through.
             p.FlushIfDirty();
         }},
        {"an engine stepped, then destroyed",
         [](const fs::path& dir) {
             Engine engine(WithSaveDir(dir));
             engine.prefs().SetInt("level", 7);
             engine.Step(1.0 / 60);
         }},
        {"a burst of frames, each with a change",
         [](const fs::path& dir) {
             Engine engine(WithSaveDir(dir));
             // 208 frames without a pause, from -200 to 7, give the writer a chance to fall behind
             // before the engine is destroyed.
             for (int level = -200; level <= 7; ++level) {
                 engine.prefs().SetInt("level", level);
                 engine.Step(1.0 / 60);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir{"prefs"};
        c.run(dir.path);
        EXPECT_EQ(Prefs(dir.path).GetInt("level"), 7);
        // A leftover temporary file would mean a write was cut off halfway.
        EXPECT_FALSE(fs::exists(dir.path / "prefs.json.tmp"));
    }
}

TEST_F(PrefsTest, ABurstOfChangesEndsWithTheNewestOnDisk) {
    Prefs p(dir_.path);
    p.SetInt("coins", 0);
    // Puts a whole file with 0 in place, so even the first background write has something to keep
    // as the backup.
    p.Save();
    for (int i = 1; i <= 300; ++i) {
        p.SetInt("coins", i);
        p.SetString("token", std::string(kSecret) + "-" + std::to_string(i));
        // Flushes without waiting. The test asks for the newest state at the end, not for 300
        // separate writes.
        p.FlushIfDirty();
    }
    p.WaitForWrites();
    EXPECT_FALSE(p.dirty());
    ASSERT_TRUE(OnDisk(dir_.path));
    EXPECT_EQ((*OnDisk(dir_.path))["coins"]["int"], 300);
    EXPECT_EQ((*OnDisk(dir_.path))["token"]["string"], std::string(kSecret) + "-300");
    // The backup is an earlier whole file, never a newer one than prefs.json.
    const int backedUp = json::parse(Slurp(Backup()))["coins"]["int"];
    EXPECT_GE(backedUp, 0);
    EXPECT_LT(backedUp, 300);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, AChangeMadeWhileAWriteIsUnderWayStaysUnsavedUntilItIsWritten) {
    Prefs p(dir_.path);
    p.SetInt("a", 1);
    p.FlushIfDirty();
    p.SetInt("a", 2);  // not flushed: the write of 1 finishing must not count for it
    p.WaitForWrites();
    // The finished write carried 1 while the store already holds 2, so the store must still report
    // unsaved changes.
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ((*OnDisk(dir_.path))["a"]["int"], 1);

    p.Save();
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ((*OnDisk(dir_.path))["a"]["int"], 2);

    // A value set after Save returns is written by the next flush, or at quit.
    p.SetInt("a", 3);
    EXPECT_TRUE(p.dirty());
    p.FlushIfDirty();
    p.WaitForWrites();
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ((*OnDisk(dir_.path))["a"]["int"], 3);
}

TEST_F(PrefsTest, AValueSetAfterSaveReturnsIsWrittenAtQuit) {
    {
        Prefs p(dir_.path);
        p.SetInt("a", 4);
        p.Save();
        // The store was clean after Save; this makes it dirty again, and the destructor has to
        // notice.
        p.SetInt("a", 5);
    }
    EXPECT_EQ(Prefs(dir_.path).GetInt("a"), 5);
}

TEST_F(PrefsTest, AFailedBackgroundWriteIsLoggedKeepsTheFileAndTheNextChangeIsWritten) {
    struct Case {
        const char* what;
        // Makes writing fail while the store is open; mend undoes it, so the same store can
        // recover.
        std::function<void(const fs::path& folder)> breakIt;
        std::function<void(const fs::path& folder)> mend;
    };
    const Case cases[] = {
        {"a folder in the way of the temporary file",
         [](const fs::path& folder) { fs::create_directory(folder / "prefs.json.tmp"); },
         [](const fs::path& folder) { fs::remove(folder / "prefs.json.tmp"); }},
        {"the save folder moved away and a file put in its place",
         [](const fs::path& folder) {
             fs::rename(folder, WithSuffix(folder, ".away"));
             Spit(folder, "");
         },
         [](const fs::path& folder) {
             fs::remove(folder);
             fs::rename(WithSuffix(folder, ".away"), folder);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir{"prefs"};
        const fs::path folder = dir.path / "save";
        log_.Clear();
        Prefs p(folder);
        p.SetInt("level", 1);
        p.Save();
        // The last good file, with level 1. It has to survive the failures and later become the
        // backup.
        const std::string first = Slurp(folder / "prefs.json");

        c.breakIt(folder);
        p.SetInt("level", 2);
        p.FlushIfDirty();
        p.WaitForWrites();
        p.SetInt("level", 3);
        p.FlushIfDirty();
        p.WaitForWrites();
        EXPECT_TRUE(p.dirty());
        EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u) << "one line for the run of failures";
        // Only the start is compared, since the reason after the colon differs between the cases.
        EXPECT_TRUE(log_.ContainsPrefix("[Prefs] cannot write " + (folder / "prefs.json").string() + ": "));

        c.mend(folder);
        EXPECT_EQ(Slurp(folder / "prefs.json"), first) << "the previous file is intact";
        p.FlushIfDirty();
        p.WaitForWrites();
        EXPECT_EQ(Slurp(folder / "prefs.json"), first) << "no retry until something changes";

        p.SetInt("level", 4);
        p.FlushIfDirty();
        p.WaitForWrites();
        EXPECT_FALSE(p.dirty());
        EXPECT_EQ((*OnDisk(folder))["level"]["int"], 4);
        // The failed writes of 2 and 3 never rotated anything, so the backup is the file with
        // level 1.
        EXPECT_EQ(Slurp(folder / "prefs.json.bak"), first);
        EXPECT_TRUE(log_.Contains("[Prefs] " + (folder / "prefs.json").string() + " written again"));
        EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
    }
}

// --- where it lives -----------------------------------------------------------------------------

TEST_F(PrefsTest, WithoutAFolderNothingIsWrittenAnywhere) {
    // Both variables point at the test folder, so a store falling back to a default location would
    // leave a file there and be caught.
    EnvOverride xdg("XDG_DATA_HOME", dir_.path.c_str());
    EnvOverride home("HOME", dir_.path.c_str());
    {
        Engine engine;
        engine.prefs().SetInt("first_start", 0);
        engine.Step(1.0 / 60);
        EXPECT_TRUE(engine.prefs().inMemory());
        EXPECT_EQ(engine.prefs().GetInt("first_start", 1), 0);
    }
    EXPECT_TRUE(fs::is_empty(dir_.path));
}

TEST_F(PrefsTest, TheDefaultFolderFollowsXdgDataHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/ann", fs::path("/data/xdg/shooter")},
        {nullptr, "/home/ann", fs::path("/home/ann/.local/share/shooter")},
        {"", "/home/ann", fs::path("/home/ann/.local/share/shooter")},
        {"relative/dir", "/home/ann", fs::path("/home/ann/.local/share/shooter")},  // not absolute: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Overrides live for one pass of the loop, so each case starts from the real environment.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(Prefs::DefaultFolder("shooter"), c.expected);
    }
}

TEST_F(PrefsTest, TheDefaultFolderIsNamedByTheGameAndNeverLeavesTheDataHome) {
    EnvOverride xdg("XDG_DATA_HOME", "/data/xdg");
    struct Case {
        std::string name;
        std::optional<fs::path> expected;
    };
    // The last name is built with an explicit length of 3. Without it the text would end at the
    // zero byte and become "a", a valid name.
    const Case cases[] = {
        {"other-game", fs::path("/data/xdg/other-game")},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"../elsewhere", std::nullopt},
        {"a/b", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        EXPECT_EQ(Prefs::DefaultFolder(c.name), c.expected);
        // Expects a log line exactly when the name is refused; an accepted name must log nothing.
        EXPECT_EQ(log_.ContainsPrefix("[Prefs]"), !c.expected.has_value());
    }
}
