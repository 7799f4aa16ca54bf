/*
 * Drives the event sender and the activator against live SDK objects, then checks both what those
 * objects hold in memory and the call logs they leave in the save directory. The sender's
 * functions are static and take no SDK, so a test controls where events go by which SDK objects
 * are alive. A test first settles where the API key comes from, then activates, then sends. The
 * engine and the SDKs can be rebuilt over the same save directory, which is how a second run of
 * the game is played.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdk/AdsSdk.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "game/analytics/AnalyticsActivator.h"
#include "game/analytics/AnalyticsSettings.h"
#include "game/analytics/EventsSender.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

using engine::sdk::AdsSdk;
using engine::sdk::AnalyticsSdk;
using engine::sdk::Json;
using engine::sdk::SdkCallLog;

class AnalyticsTest : public SdkEngineTest {
protected:
    AnalyticsTest() { MakeSdks(); }
    // The SDKs were built on the engine, so they go before the base fixture takes it down. The
    // variable belongs to the whole process, and a key left in it would reach the tests that
    // follow.
    ~AnalyticsTest() override {
        analytics_.reset();
        ads_.reset();
        ::unsetenv(AnalyticsSettings::kApiKeyEnvironmentVariable);
    }
    // Also called in the middle of a test to get an inactive pair. Both old objects go first:
    // assigning straight away would construct the new SDK while the old one still lived.
    void MakeSdks() {
        analytics_.reset();
        ads_.reset();
        analytics_ = std::make_unique<AnalyticsSdk>(Engine());
        ads_ = std::make_unique<AdsSdk>(Engine());
    }
    // The logEvent lines of the ads SDK's file, as the file has them.
    std::vector<Json> AdsEventLog() const {
        std::vector<Json> out;
        // Reads the file again on every call, so the result covers all that was logged up to now.
        // A line without a "call" field counts as an empty name and is skipped.
        for (const Json& line : SdkCallLog::ReadLines(saveDir_ / AdsSdk::kLogFileName))
            if (line.value("call", "") == "logEvent") out.push_back(line["args"]);
        return out;
    }

    std::unique_ptr<AnalyticsSdk> analytics_;
    std::unique_ptr<AdsSdk> ads_;
};

TEST_F(AnalyticsTest, LevelEventsCarryTheirParametersAsCompactJsonAndAreFlushed) {
    struct Case {
        void (*send)(const EventParameters&);
        EventParameters parameters;
        const char* name;
        const char* json;
    };
    // The texts pin down the number format. 12.0f must keep its fraction, and 0.1f must come out
    // as 0.1, although widened to double it is 0.10000000149011612.
    const Case cases[] = {
        {EventsSender::SendLevelStart, EventsSender::LevelStartParameters(3), "level_start", R"({"level_number":3})"},
        {EventsSender::SendLevelFinish, EventsSender::LevelFinishParameters(3, EventsSender::kResultWin, 41.5f),
         "level_finish", R"({"level_number":3,"result":"win","time":41.5})"},
        {EventsSender::SendLevelFinish, EventsSender::LevelFinishParameters(7, EventsSender::kResultGameClosed, 12.0f),
         "level_finish", R"({"level_number":7,"result":"game_closed","time":12.0})"},
        {EventsSender::SendLevelFarmStart, EventsSender::LevelFarmStartParameters(1), "level_farm_start",
         R"({"farm_number":1})"},
        {EventsSender::SendLevelFarmFinish, EventsSender::LevelFarmFinishParameters(2, EventsSender::kResultLose, 0.1f),
         "level_farm_finish", R"({"farm_number":2,"result":"lose","time":0.1})"},
    };
    engine::sdk::AnalyticsConfig config(AnalyticsSettings::kPlaceholderApiKey);
    analytics_->Activate(config);
    for (const Case& c : cases) {
        c.send(c.parameters);
        ASSERT_FALSE(analytics_->sent().empty());
        EXPECT_EQ(analytics_->sent().back().name, c.name);
        // Compared as text, so spacing and the spelling of numbers count. The ads copy below is
        // compared as parsed JSON, where they do not.
        EXPECT_EQ(analytics_->sent().back().paramsJson, std::optional<std::string>(c.json)) << c.name;
        EXPECT_TRUE(analytics_->buffered().empty()) << "flushed at once";
        // Held by value, because the vector it comes from is a temporary that is gone after this
        // statement.
        const Json copy = AdsEventLog().back();
        EXPECT_EQ(copy["name"], c.name);
        EXPECT_EQ(copy["services"], EventsSender::kFirstAttributionService);
        EXPECT_EQ(copy["params"], Json::parse(c.json)) << c.name;
    }
    // The analytics log file says the same, call by call.
    std::vector<std::string> calls;
    for (const Json& line : SdkCallLog::ReadLines(saveDir_ / AnalyticsSdk::kLogFileName))
        calls.push_back(line["call"].get<std::string>());
    // One activation line, then a report and a flush for each of the five cases: 1 + 2 * 5 = 11.
    EXPECT_EQ(calls.size(), 1u + 2u * std::size(cases));
    EXPECT_EQ(calls[1], "reportEvent");
    EXPECT_EQ(calls[2], "sendEventsBuffer");
    const auto lines = SdkCallLog::ReadLines(saveDir_ / AnalyticsSdk::kLogFileName);
    EXPECT_EQ(lines[3]["args"]["paramsText"], R"({"level_number":3,"result":"win","time":41.5})");
}

TEST_F(AnalyticsTest, GameSystemsInitedHasNoParametersNoFlushAndGoesToEveryService) {
    analytics_->Activate(engine::sdk::AnalyticsConfig(AnalyticsSettings::kPlaceholderApiKey));
    EventsSender::GameSystemsInited();
    ASSERT_EQ(analytics_->buffered().size(), 1u);
    EXPECT_EQ(analytics_->buffered()[0].name, "game_systems_inited");
    // No parameters means no value at all, not an empty object; the ads copy shows the same as
    // null.
    EXPECT_FALSE(analytics_->buffered()[0].paramsJson.has_value());
    EXPECT_TRUE(analytics_->sent().empty());
    const auto copies = AdsEventLog();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0], Json::parse(R"({"name":"game_systems_inited","params":null,"services":15})"));
}

TEST_F(AnalyticsTest, TheFirstRunActivatesAsANewInstallAndLaterRunsAsUpdates) {
    AnalyticsActivator::Activate();
    EXPECT_TRUE(analytics_->activated());
    EXPECT_FALSE(analytics_->reportedAsUpdate());

    // The bootstrap stores 0 on every start; the next run on this device is an update.
    Engine().prefs().SetInt("first_start", 0);
    Frames(1);
    // The SDKs must be gone before the engine they were built on is replaced.
    analytics_.reset();
    ads_.reset();
    RestartEngine();
    MakeSdks();
    EXPECT_FALSE(AnalyticsActivator::IsFirstLaunch());
    AnalyticsActivator::Activate();
    EXPECT_TRUE(analytics_->reportedAsUpdate());
    const auto lines = SdkCallLog::ReadLines(saveDir_ / AnalyticsSdk::kLogFileName);
    ASSERT_EQ(lines.size(), 2u) << "both runs, one file";
    EXPECT_EQ(lines[0]["args"]["handleFirstActivationAsUpdate"], false);
    EXPECT_EQ(lines[1]["args"]["handleFirstActivationAsUpdate"], true);
    EXPECT_EQ(lines[1]["args"]["apiKeyWellFormed"], true);
}

TEST_F(AnalyticsTest, TheApiKeyComesFromTheEnvironmentAndIsNeverLogged) {
    const std::string key = "8f14e45f-ceea-467f-a8f5-ad2e5c4d9b11";
    ::setenv(AnalyticsSettings::kApiKeyEnvironmentVariable, key.c_str(), 1);
    EXPECT_EQ(AnalyticsSettings::Load(Engine().data()).apiKey, key);
    AnalyticsActivator::Activate();
    EventsSender::SendLevelStart(EventsSender::LevelStartParameters(1));
    EXPECT_EQ(AllLogText().find(key), std::string::npos);
    EXPECT_EQ(ReadFile(saveDir_ / AnalyticsSdk::kLogFileName).find(key), std::string::npos);
    EXPECT_EQ(ReadFile(saveDir_ / AdsSdk::kLogFileName).find(key), std::string::npos);

    // A key of the wrong form is reported without its value.
    const std::string bad = "not-a-uuid-secret";
    ::setenv(AnalyticsSettings::kApiKeyEnvironmentVariable, bad.c_str(), 1);
    // The new pair has not been activated, so the second key goes through an activation of its
    // own.
    MakeSdks();
    AnalyticsActivator::Activate();
    EXPECT_TRUE(log_.ContainsPrefix("[Analytics SDK] the API key is not in the 8-4-4-4-12 form"));
    EXPECT_EQ(AllLogText().find(bad), std::string::npos);
}

TEST_F(AnalyticsTest, AMissingOrBrokenSettingsFileFallsBackToThePlaceholderWithoutQuotingIt) {
    ::unsetenv(AnalyticsSettings::kApiKeyEnvironmentVariable);
    const auto dataDir = saveDir_ / "data";
    std::filesystem::create_directories(dataDir / "presets");
    // The restarted engine reads its data from the new directory, where presets exists but holds
    // no settings file yet.
    RestartEngine(dataDir);
    MakeSdks();
    EXPECT_EQ(AnalyticsSettings::Load(Engine().data()).apiKey, AnalyticsSettings::kPlaceholderApiKey);
    EXPECT_TRUE(log_.Contains("[Analytics] presets/AnalyticsSettings.json cannot be read; using the placeholder key"));

    // An unterminated string: a parser's message would quote it.
    std::ofstream(dataDir / "presets" / "AnalyticsSettings.json") << R"({"apiKey": "half-a-secret)";
    // The temporary stream has closed by now, so the broken file is complete on disk. Clearing the
    // log keeps the first load's message out of the checks below.
    log_.Clear();
    EXPECT_EQ(AnalyticsSettings::Load(Engine().data()).apiKey, AnalyticsSettings::kPlaceholderApiKey);
    EXPECT_TRUE(log_.Contains("[Analytics] presets/AnalyticsSettings.json is not a JSON object; using the placeholder key"));
    EXPECT_EQ(AllLogText().find("half-a-secret"), std::string::npos);
}

TEST_F(AnalyticsTest, TheShippedSettingsHoldAWellFormedPlaceholder) {
    ::unsetenv(AnalyticsSettings::kApiKeyEnvironmentVariable);
    // With the variable unset, the key has to come from the settings rather than from the
    // environment.
    const AnalyticsSettings settings = AnalyticsSettings::Load(Engine().data());
    EXPECT_TRUE(AnalyticsSdk::IsWellFormedApiKey(settings.apiKey));
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
}

TEST_F(AnalyticsTest, WithoutStandInsTheSenderDoesNothing) {
    // The fixture's destructor resets these again, which does nothing on empty pointers.
    analytics_.reset();
    ads_.reset();
    EventsSender::SendLevelStart(EventsSender::LevelStartParameters(1));
    EventsSender::GameSystemsInited();
    AnalyticsActivator::Activate();
    EXPECT_TRUE(log_.Contains("[Analytics] no analytics SDK in this build: events stay off"));
}

}  // namespace
