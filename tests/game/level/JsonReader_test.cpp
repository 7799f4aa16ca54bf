/*
 * Asks the level reader for files in a throw-away data folder and checks when its callbacks run,
 * how often, and what reaches the error log. The fixture writes good and damaged files, then boots
 * an engine on that folder. Each test starts reads, steps frames by hand and looks at what the
 * callbacks left in its locals. Results arrive while frames advance, so a check straight after the
 * call still finds nothing. Without an error callback, a parse fault ends as an
 * unhandled-exception line.
 */
#include "game/level/JsonReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/level/BaseLevelBuilder.h"
#include "tests/game/level/LevelFixtures.h"
#include "tests/support/EngineFixture.h"

namespace {

// Until the callback runs, frame stays -1 and level stays empty, so no call can be told from a
// call with a default level.
struct Received {
    int calls = 0;
    int64_t frame = -1;
    std::optional<BaseLevelHolder> level;
};

}  // namespace

class JsonReaderTest : public EngineTest {
protected:
    JsonReaderTest() {
        dir_.WriteLevel("level1", WriteLevel(level_test::SoundCampaignLevel()));
        // Differs from level1 in withoutEnemy and in its single waypoint, so a test can tell whose
        // result a callback got.
        dir_.WriteLevel("level2", R"({"withoutEnemy": true, "waypoints": [{"waves": [{}]}]})");
        dir_.WriteLevel("broken", R"({"waypoints": [)");
        dir_.WriteLevel("wrongType", R"({"waypoints": [{"enemyOnScreen": "three"}]})");
        // Well-formed JSON, but 1e400 is beyond a double's largest value of about 1.8e308.
        dir_.WriteLevel("hugeNumber", R"({"waypoints": [{"topClamp": 1e400}]})");
        dir_.WriteLevel("unknownRange", R"({"waypoints": [{"enemyPositionsType": [0, 9]}]})");
        // No w is given, and the error text shows 1 in its place: (10, 0, 0, 1) has length about
        // 10.05, where a rotation needs 1.
        dir_.WriteLevel("eulerRotation", R"({"startRotationCamera": {"x": 10, "y": 0, "z": 0}})");
        // The base fixture's engine goes first; assigning over it would build the second while the
        // first is still alive.
        engine_.reset();
        engine::EngineOptions options = GameEngineOptions();
        options.dataDir = dir_.path;
        engine_ = std::make_unique<engine::Engine>(options);
    }
    ~JsonReaderTest() override { engine_.reset(); }  // pending callbacks point at test locals

    // The callback keeps a reference to the record, so the record must outlive the read or the
    // engine must go first.
    std::function<void(BaseLevelHolder)> Into(Received& r) {
        return [this, &r](BaseLevelHolder level) {
            ++r.calls;
            r.frame = Engine().time().frameCount();
            r.level = std::move(level);
        };
    }

    std::vector<std::string> Errors() const { return log_.Texts(engine::LogLevel::Error); }

    // Destroyed after the destructor's body has dropped the engine, so the folder outlives the
    // engine that reads from it.
    level_test::TempDataDir dir_;
};

TEST_F(JsonReaderTest, HandsTheParsedLevelOverOnALaterFrame) {
    Frames(1);
    const int64_t asked = Engine().time().frameCount();
    Received r;
    JsonReader::GetJsonDataFromFile<BaseLevelHolder>("level1", Into(r));
    EXPECT_EQ(r.calls, 0);  // never inside the call

    Frames(1);
    ASSERT_EQ(r.calls, 1);
    EXPECT_GT(r.frame, asked);
    ASSERT_TRUE(r.level);
    // Both records are compared as written text, the same form the fixture stored in the file.
    EXPECT_EQ(WriteLevel(*r.level), WriteLevel(level_test::SoundCampaignLevel()));

    Frames(3);
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(JsonReaderTest, TwoOutstandingReadsEachCallTheirOwnCallback) {
    Received first, second;
    JsonReader::GetJsonDataFromFile<BaseLevelHolder>("level1", Into(first));
    JsonReader::GetJsonDataFromFile<BaseLevelHolder>("level2", Into(second));
    Frames(2);
    ASSERT_EQ(first.calls, 1);
    ASSERT_EQ(second.calls, 1);
    EXPECT_FALSE(first.level->withoutEnemy);
    EXPECT_TRUE(second.level->withoutEnemy);
    EXPECT_EQ(second.level->waypoints.size(), 1u);
}

TEST_F(JsonReaderTest, AMissingFileLogsOneLineAndNeverCallsBack) {
    Received r;
    JsonReader::GetJsonDataFromFile<BaseLevelHolder>("level99", Into(r));
    Frames(5);
    EXPECT_EQ(r.calls, 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(log_.ContainsPrefix("Ошибка загрузки файла: "));
    // The path is relative to the data folder, so the text does not change with the temporary
    // folder's name.
    EXPECT_EQ(Errors()[0], "Ошибка загрузки файла: file not found: levels/level99.json");
}

TEST_F(JsonReaderTest, CancellingBeforeTheCallbackRunsDropsIt) {
    Received r;
    auto handle = JsonReader::GetJsonDataFromFile<BaseLevelHolder>("level1", Into(r));
    ASSERT_TRUE(handle);
    // No frame has passed since the call, so the callback is still pending here.
    handle->Dispose();
    Frames(3);
    EXPECT_EQ(r.calls, 0);
    EXPECT_TRUE(Errors().empty());
    handle->Dispose();  // a second dispose is harmless, also after the frame
}

TEST_F(JsonReaderTest, ParseErrorsAndThrowingCallbacksAreLoggedAsUnhandled) {
    const struct {
        const char* name;
        const char* expected;  // found in the one logged line
    } cases[] = {
        {"broken", "levels/broken.json: "},
        {"wrongType", "levels/wrongType.json: member 'waypoints[0].enemyOnScreen': expected an integer"},
        {"hugeNumber", "levels/hugeNumber.json: member 'waypoints[0].topClamp': number overflow"},
        {"unknownRange", "levels/unknownRange.json: member 'waypoints[0].enemyPositionsType[1]': 9 is not a value"},
        {"eulerRotation", "levels/eulerRotation.json: member 'startRotationCamera': (10, 0, 0, 1) is not a rotation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        Received r;
        JsonReader::GetJsonDataFromFile<BaseLevelHolder>(c.name, Into(r));
        Frames(2);
        EXPECT_EQ(r.calls, 0);
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("Unhandled exception in ")) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }

    // A callback that throws: logged once, not retried, and the frames go on.
    log_.Clear();
    int calls = 0;
    // Counts before throwing, so a retry would show as a second call.
    JsonReader::GetJsonDataFromFile<BaseLevelHolder>("level1", [&calls](BaseLevelHolder) {
        ++calls;
        throw std::runtime_error("level start failed");
    });
    Received after;
    // Lets the throwing callback run before the next read is asked for, which then shows that
    // later reads still work.
    Frames(1);
    JsonReader::GetJsonDataFromFile<BaseLevelHolder>("level2", Into(after));
    Frames(3);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("level start failed"), std::string::npos) << Errors()[0];
    EXPECT_EQ(after.calls, 1);
}

TEST_F(JsonReaderTest, AnEmptyCallbackStillReadsAndIgnoresTheResult) {
    // Calling an empty std::function throws, and a throwing callback leaves an error line, so an
    // empty log shows it was skipped.
    JsonReader::GetJsonDataFromFile<BaseLevelHolder>("level1", nullptr);
    Frames(2);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(JsonReaderTest, AnErrorCallbackHearsAMissingOrBrokenFileOnALaterFrame) {
    const struct {
        const char* name;
        const char* reason;  // found in the reason handed over
        int logged;          // lines the reader logs itself
    } cases[] = {
        {"level99", "file not found: levels/level99.json", 1},
        {"broken", "levels/broken.json: ", 0},
        {"wrongType", "levels/wrongType.json: member 'waypoints[0].enemyOnScreen'", 0},
    };
    // With an error callback, a parse fault goes to it alone and logs nothing, while a missing
    // file is both logged and handed over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        Received r;
        std::vector<std::string> reasons;
        JsonReader::GetJsonDataFromFile<BaseLevelHolder>(c.name, Into(r),
                                                         [&](const std::string& reason) { reasons.push_back(reason); });
        EXPECT_TRUE(reasons.empty()) << "never inside the call";
        Frames(3);
        EXPECT_EQ(r.calls, 0);
        ASSERT_EQ(reasons.size(), 1u);
        EXPECT_NE(reasons[0].find(c.reason), std::string::npos) << reasons[0];
        EXPECT_EQ(Errors().size(), static_cast<std::size_t>(c.logged));
        if (c.logged) {
            EXPECT_TRUE(log_.ContainsPrefix("Ошибка загрузки файла: "));
        }
    }

    // A good file still reaches the record's callback only.
    Received r;
    int errors = 0;
    JsonReader::GetJsonDataFromFile<BaseLevelHolder>("level1", Into(r), [&](const std::string&) { ++errors; });
    Frames(2);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(errors, 0);
}
