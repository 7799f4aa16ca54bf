/*
 * Exercises reading files by name from a data folder: which names are accepted, the direct read,
 * and the asynchronous reads with or without a parse step on a worker thread. The fixture writes
 * two level files to a temporary folder and restarts the engine on it, so its tests begin with the
 * files in place and no frame run. Asynchronous results arrive through callbacks during a later
 * Frames call, and the tests record the frame, thread or text of a delivery to check when and
 * where it ran. The last tests look at how the folder itself is located.
 */
#include "engine/data/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {


EngineOptions WithDataDir(const fs::path& dir) {
    EngineOptions options;
    options.dataDir = dir;
    return options;
}

struct Delivery {
    bool ok = false;
    std::string text;
    std::string error;
    // Stays at -1 until a callback runs, which is how the tests tell no delivery from a failed
    // one.
    int64_t frame = -1;
};

}  // namespace

class DataFolderTest : public EngineTest {
protected:
    DataFolderTest() {
        dir_.Write("levels/level1.json", "{\"waves\": []}\n");
        dir_.Write("levels/level2.json", "two");
        // The old engine goes first, because assigning directly would build the new one while the
        // old one still lived.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(WithDataDir(dir_.path));
    }
    ~DataFolderTest() override { engine_.reset(); }  // callbacks write into the test's locals

    // Looked up on each call, so it must not be used once a test has reset engine_.
    DataFolder& Data() { return Engine().data(); }

    // A callback that records what it received and in which frame.
    DataFolder::ReadCallback Into(Delivery& d) {
        // Holds d by reference, so d must outlive any frame that could deliver the read.
        return [this, &d](bool ok, std::string text, std::string error) {
            d = {ok, std::move(text), std::move(error), Engine().time().frameCount()};
        };
    }

    TempFolder dir_{"data", "levels"};
};

TEST_F(DataFolderTest, NamesAreConfinedToTheFolder) {
    struct Case {
        std::string name;
        bool allowed;
    };
    // A path part counts as a whole: '..' is refused but 'a..b' is fine, and an empty part, as in
    // 'a//b' or 'levels/', is refused too. The name with a NUL is built with its length, since a
    // plain C string would stop there and become just 'a'.
    const Case cases[] = {
        {"levels/level1.json", true},
        {"level_test.json", true},
        {"presets/weapon-ak47.json", true},
        {".hidden", true},
        {"a..b", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../x", false},
        {"a/../b", false},
        {"levels/..", false},
        {"./a", false},
        {"a/./b", false},
        {"a//b", false},
        {"levels/", false},
        {"a\\b", false},
        {"..\\x", false},
        {std::string("a\0b", 3), false},
        {"a b", false},
        {"C:/x", false},
        {"~/x", false},
        {"caf\xC3\xA9.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name: " + c.name);
        EXPECT_EQ(DataFolder::IsAllowedName(c.name), c.allowed);
        const auto resolved = Data().Resolve(c.name);
        if (c.allowed) {
            // ASSERT rather than EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(resolved);
            EXPECT_EQ(*resolved, dir_.path / c.name);
        } else {
            EXPECT_FALSE(resolved);
            // The read applies the same rule by itself, so a caller that skips Resolve is still
            // held to the folder.
            EXPECT_FALSE(Data().ReadText(c.name).ok);
        }
    }
}

TEST_F(DataFolderTest, ReadTextGivesTheTextOrAShortError) {
    const TextResult good = Data().ReadText("levels/level1.json");
    ASSERT_TRUE(good);
    EXPECT_EQ(good.text, "{\"waves\": []}\n");

    struct Case {
        std::string name;
        std::string error;
    };
    // 'levels' passes the name rule and fails only because it is a folder; the NUL is shown as '?'
    // so the message stays printable.
    const Case cases[] = {
        {"levels/level99.json", "file not found: levels/level99.json"},
        {"levels", "not a file: levels"},
        {"../x", "name not allowed: ../x"},
        {std::string("a\0b", 3), "name not allowed: a?b"},
    };
    for (const Case& c : cases) {
        const TextResult r = Data().ReadText(c.name);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.text, "");
    }
}

TEST_F(DataFolderTest, AnAsyncReadCompletesInTheNextFrameNeverInsideTheCall) {
    // Moves the count to 1, so the frame after the call is 2.
    Frames(1);
    Delivery d;
    Data().ReadTextAsync("levels/level1.json", Into(d));
    EXPECT_EQ(d.frame, -1);
    EXPECT_EQ(Data().PendingReads(), 1u);
    Frames(1);
    EXPECT_EQ(d.frame, 2);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, "{\"waves\": []}\n");
    EXPECT_EQ(Data().PendingReads(), 0u);
}

// The frame streams run after the Update hooks: a read asked for by a hook must still wait a frame.
TEST_F(DataFolderTest, AReadAskedForInsideAFrameCompletesInTheFollowingFrame) {
    // Asks once, from its first Update; askedIn is both the record of the frame and the guard
    // against asking again.
    struct Asker : Component {
        std::function<void()> ask;
        int64_t askedIn = -1;
        explicit Asker(std::function<void()> a) : ask(std::move(a)) {}
        void Update() override {
            if (askedIn >= 0) return;
            askedIn = engine::Engine::Current().time().frameCount();
            ask();
        }
    };
    Delivery d;
    auto& asker = GameObject::Create("asker").AddComponent<Asker>(
        [&] { Data().ReadTextAsync("levels/level2.json", Into(d)); });
    Frames(1);
    ASSERT_EQ(asker.askedIn, 1);
    EXPECT_EQ(d.frame, -1);
    Frames(1);
    EXPECT_EQ(d.frame, 2);
    EXPECT_EQ(d.text, "two");
}

TEST_F(DataFolderTest, TwoReadsMayBeOutstandingAndCompleteInOrder) {
    std::vector<std::string> order;
    Delivery a, b;
    Data().ReadTextAsync("levels/level2.json", [&](bool ok, std::string text, std::string) {
        order.push_back("a");
        a.ok = ok;
        a.text = text;
    });
    // A missing file is reported through the callback and keeps its place in the order; nothing is
    // thrown at the call.
    Data().ReadTextAsync("levels/level99.json", [&](bool ok, std::string, std::string error) {
        order.push_back("b");
        b.ok = ok;
        b.error = error;
    });
    EXPECT_EQ(Data().PendingReads(), 2u);
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, "two");
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(b.error, "file not found: levels/level99.json");
}

TEST_F(DataFolderTest, DisposingTheHandleBeforeItFiresCancelsTheCallback) {
    Delivery kept, canceled;
    auto handle = Data().ReadTextAsync("levels/level1.json", Into(canceled));
    // Dropping this handle does not cancel the read; kept is still delivered below.
    Data().ReadTextAsync("levels/level2.json", Into(kept));
    handle->Dispose();
    // The count falls from 2 to 1 at Dispose, before any frame runs.
    EXPECT_EQ(Data().PendingReads(), 1u);
    Frames(3);
    EXPECT_EQ(canceled.frame, -1);
    EXPECT_EQ(kept.frame, 1);
    handle->Dispose();  // again, after the fact: nothing happens
}

TEST_F(DataFolderTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    bool later = false;
    // Queued first, so the second callback can run only if the exception is caught around each
    // callback and not around the whole batch.
    Data().ReadTextAsync("levels/level1.json", [](bool, std::string, std::string) { throw std::runtime_error("bad level"); });
    Data().ReadTextAsync("levels/level2.json", [&](bool, std::string, std::string) { later = true; });
    Frames(1);
    EXPECT_TRUE(log_.Contains("Unhandled exception in a file callback: std::runtime_error: bad level"));
    EXPECT_TRUE(later);
}

TEST_F(DataFolderTest, AnEngineGoingAwayDropsPendingReadsAndWhatTheyHold) {
    // Its use count shows who still holds the callback: one share is the test's, the other is the
    // lambda's capture.
    auto held = std::make_shared<int>(0);
    bool called = false;
    auto handle = Data().ReadTextAsync("levels/level1.json", [held, &called](bool, std::string, std::string) { called = true; });
    EXPECT_EQ(held.use_count(), 2);
    engine_.reset();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(called);
    handle->Dispose();  // safe with the engine gone
}

// --- reads parsed on the worker -------------------------------------------------------------------

namespace {

// Where a parsed read ran and what it handed over; the parse writes its part on the worker, read
// only after the delivery.
struct Parsed {
    std::thread::id parsedOn;
    std::thread::id deliveredOn;
    int64_t frame = -1;
    int calls = 0;
    std::optional<std::size_t> size;
    std::string error;
    std::string parseError;
};

}  // namespace

TEST_F(DataFolderTest, AParsedReadParsesOnTheWorkerAndDeliversOnTheFrameThreadInTheNextFrame) {
    dir_.Write("levels/bad.json", "{");
    struct Case {
        const char* name;
        std::optional<std::size_t> size;
        const char* error;
        const char* parseError;
    };
    // Exactly one of value, error and parseError is set in each row: a file that cannot be read
    // gives error, a parse that throws gives parseError. The 14 is the length of the level1 text,
    // 13 characters and the newline.
    const Case cases[] = {
        {"levels/level1.json", 14u, "", ""},
        {"levels/level99.json", std::nullopt, "file not found: levels/level99.json", ""},
        {"../x", std::nullopt, "name not allowed: ../x", ""},
        {"levels/bad.json", std::nullopt, "", "std::runtime_error: unbalanced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames(1);
        const int64_t asked = Engine().time().frameCount();
        // Shared, so the record outlives the loop body should an assertion leave the test while a
        // lambda is still held elsewhere.
        auto p = std::make_shared<Parsed>();
        Data().ReadAsync<std::size_t>(
            c.name,
            [p](std::string text) {
                p->parsedOn = std::this_thread::get_id();
                if (text == "{") throw std::runtime_error("unbalanced");
                return text.size();
            },
            [this, p](ReadResult<std::size_t> r) {
                ++p->calls;
                p->deliveredOn = std::this_thread::get_id();
                p->frame = Engine().time().frameCount();
                p->size = r.value;
                p->error = r.error;
                // The exception comes over from the worker as an exception_ptr, and rethrowing it
                // is the way to reach its type and message.
                if (r.parseError) {
                    try {
                        std::rethrow_exception(r.parseError);
                    } catch (const std::exception& e) {
                        p->parseError = ExceptionText(e);
                    }
                }
            });
        EXPECT_EQ(p->calls, 0) << "never inside the call";
        Frames(3);
        ASSERT_EQ(p->calls, 1);
        EXPECT_EQ(p->frame, asked + 1);
        EXPECT_EQ(p->deliveredOn, std::this_thread::get_id());
        // Without a parse, parsedOn keeps its default id, which differs from every running thread,
        // so the check would pass without proving anything.
        if (c.size || *c.parseError) {
            EXPECT_NE(p->parsedOn, std::this_thread::get_id()) << "parsed on the frame thread";
        }
        EXPECT_EQ(p->size, c.size);
        EXPECT_EQ(p->error, c.error);
        EXPECT_EQ(p->parseError, c.parseError);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0) << "the caller decides what to log";
}

TEST_F(DataFolderTest, DisposingAParsedReadBeforeItsFrameDropsTheResult) {
    auto p = std::make_shared<Parsed>();
    auto handle = Data().ReadAsync<std::size_t>(
        "levels/level1.json", [](std::string text) { return text.size(); },
        [p](ReadResult<std::size_t>) { ++p->calls; });
    Delivery kept;
    // A second read shows that what was asked for after a disposed read still completes.
    Data().ReadTextAsync("levels/level2.json", Into(kept));
    handle->Dispose();
    Frames(3);
    EXPECT_EQ(p->calls, 0);
    EXPECT_EQ(p.use_count(), 1) << "the callback's captures are released";
    EXPECT_TRUE(kept.ok);
}

// A read still on the worker when its engine goes: the worker finishes or skips it, nothing is
// delivered and what the reads held is released.
TEST_F(DataFolderTest, TheFolderGoingAwayWithReadsOnTheWorkerIsSafe) {
    // A promise cannot be copied; the shared pointer lets the lambda that captures it be copied.
    auto started = std::make_shared<std::promise<void>>();
    auto startedFuture = started->get_future();
    auto held = std::make_shared<int>(0);
    bool called = false;
    Data().ReadAsync<int>(
        "levels/level1.json",
        [started, held](std::string) {
            started->set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));  // still parsing at the shutdown
            return *held;
        },
        [&called](ReadResult<int>) { called = true; });
    // Queued behind it: skipped.
    Data().ReadAsync<int>(
        "levels/level2.json", [held](std::string) { return *held; }, [&called](ReadResult<int>) { called = true; });
    // Ensures the first parse is running, not still queued, when the engine is destroyed.
    startedFuture.wait();
    engine_.reset();
    EXPECT_FALSE(called);
    // Both parse lambdas hold a share, so a count of 1 means the reset returned only after the
    // running parse had ended and its lambda was gone.
    EXPECT_EQ(held.use_count(), 1);
}

TEST(DataFolderLocate, FallsBackToTheSourceTreeDataFolder) {
    const auto candidates = DataFolder::Candidates();
    ASSERT_FALSE(candidates.empty());
    // The last resort is <source>/data, beside engine/data/DataFolder.cpp.
    const fs::path source = candidates.back();
    EXPECT_EQ(source.filename(), "data");
    EXPECT_TRUE(fs::exists(source.parent_path() / "engine" / "data" / "DataFolder.cpp"));
    // A build folder of its own (not under the sources) still finds a data folder.
    EXPECT_TRUE(DataFolder::Locate().has_value());
}

TEST(DataFolderLocate, TheInstallPrefixFolderIsNamedByTheGame) {
    const auto named = DataFolder::Candidates("some-game");
    // Matches a path whose last three parts are share, the tail and anything.
    const auto has = [](const std::vector<fs::path>& list, const fs::path& tail) {
        for (const auto& p : list)
            if (p.parent_path().filename() == tail && p.parent_path().parent_path().filename() == "share") return true;
        return false;
    };
    EXPECT_TRUE(has(named, "some-game"));
    // Without a name, or with one that is not a plain folder name, there is no install-prefix folder.
    for (const char* name : {"", "..", "a/b", "/abs"}) {
        SCOPED_TRACE(name);
        const auto list = DataFolder::Candidates(name);
        // Exactly one candidate depends on the name, so the list is one shorter: 3 entries against
        // 4, say.
        EXPECT_EQ(list.size() + 1, named.size());
    }
}
