/*
 * Checks SdkCallLog, which records SDK calls and callbacks as JSON objects, one per line in a
 * file, and keeps the same lines in memory. The tests write through Call() and Callback(), then
 * read the file back with ReadLines() or inspect lines(). Several cover trouble with the file: bad
 * lines, a folder that cannot be created, no folder at all, and a file that has grown too large.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sdk/AdsSdk.h"
#include "engine/sdk/SdkCallLog.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::sdk::Json;
using engine::sdk::SdkCallLog;

class SdkCallLogTest : public SdkEngineTest {};

TEST_F(SdkCallLogTest, EachCallIsOneJsonObjectPerLineThatReadsBack) {
    SdkCallLog log("ads", saveDir_, "calls.jsonl", &Engine().time());
    Frames(3);
    log.Call("showInterstitial", {{"result", "started"}});
    log.Callback("interstitialShown");
    // Text that is not UTF-8 is replaced, never thrown.
    log.Call("logEvent", {{"name", std::string("bad\xff")}});

    std::vector<std::string> errors;
    const std::vector<Json> lines = SdkCallLog::ReadLines(saveDir_ / "calls.jsonl", &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["sdk"], "ads");
    EXPECT_EQ(lines[0]["call"], "showInterstitial");
    EXPECT_EQ(lines[0]["args"]["result"], "started");
    EXPECT_EQ(lines[0]["frame"], 3);
    // Three frames of 1/60 second each make 0.05.
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), 0.05);
    EXPECT_EQ(lines[1]["callback"], "interstitialShown");
    // A callback logged without arguments still gets an args object, so readers need not check for
    // a missing key.
    EXPECT_TRUE(lines[1]["args"].is_object());
    EXPECT_EQ(lines[2]["call"], "logEvent");
    // The same lines are kept in memory, in the same order.
    EXPECT_EQ(log.lines().size(), 3u);
    // CallNames() leaves callbacks out: three lines, two names.
    EXPECT_EQ(log.CallNames(), (std::vector<std::string>{"showInterstitial", "logEvent"}));

    // A second log on the same file appends: the next run adds to what a tester already has.
    SdkCallLog again("ads", saveDir_, "calls.jsonl", &Engine().time());
    again.Call("initialize");
    EXPECT_EQ(SdkCallLog::ReadLines(saveDir_ / "calls.jsonl").size(), 4u);
}

TEST_F(SdkCallLogTest, ReadingBackReportsLinesThatAreNotObjects) {
    std::ofstream(saveDir_ / "broken.jsonl") << "{\"call\":\"a\"}\nnot json\n\n[1,2]\n{\"call\":\"b\"}\n";
    std::vector<std::string> errors;
    const auto lines = SdkCallLog::ReadLines(saveDir_ / "broken.jsonl", &errors);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(errors, (std::vector<std::string>{"line 2: not a JSON object", "line 4: not a JSON object"}));
}

TEST_F(SdkCallLogTest, AnUnwritableFolderIsOneClearErrorAndTheLinesStayInMemory) {
    // A file where the folder should be: nothing can be created under it.
    std::ofstream(saveDir_ / "blocker") << "x";
    const fs::path folder = saveDir_ / "blocker" / "save";
    SdkCallLog log("ads", folder, "ads_sdk.jsonl", &Engine().time());
    log.Call("initialize");
    log.Call("showInterstitial");
    log.Callback("interstitialShown");

    const auto errors = log_.Texts(engine::LogLevel::Error);
    // Three entries were logged but the failure is reported once, so a broken folder does not
    // flood the engine log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[SDK] cannot write the ads call log " + (folder / "ads_sdk.jsonl").string()),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("kept in memory only"), std::string::npos);
    EXPECT_FALSE(log.writable());
    EXPECT_EQ(log.lines().size(), 3u);
}

// The same failure seen through AdsSdk: initialisation still finishes within two frames and its
// callback is counted from memory.
TEST_F(SdkCallLogTest, AStandInOnAnUnwritableSaveFolderKeepsWorking) {
    std::ofstream(saveDir_ / "blocker") << "x";
    engine::sdk::AdsSdk sdk(Engine(), {}, saveDir_ / "blocker" / "save");
    sdk.Initialize("key", engine::sdk::kAdInterstitial);
    Frames(2);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(sdk.log().CountCallbacks("initializationFinished"), 1u);
}

TEST_F(SdkCallLogTest, InMemoryOnlyWritesNoFile) {
    // Without a folder there is no file path, and without a clock the frame is written as 0.
    SdkCallLog log("analytics", std::nullopt, "analytics_sdk.jsonl", nullptr);
    log.Call("activate");
    EXPECT_TRUE(log.file().empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0]["frame"], 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// A file larger than kRotateBytes is renamed with ".1" at the end, and the new file starts with
// just the line logged here.
TEST_F(SdkCallLogTest, ALargeOldFileIsMovedAsideWhenALogOpensIt) {
    {
        // The inner scope closes the stream, so the full size is on disk before the log looks at
        // the file.
        std::ofstream big(saveDir_ / "ads_sdk.jsonl");
        big << std::string(SdkCallLog::kRotateBytes + 10, 'x');
    }
    SdkCallLog log("ads", saveDir_, "ads_sdk.jsonl", &Engine().time());
    log.Call("initialize");
    EXPECT_TRUE(fs::exists(saveDir_ / "ads_sdk.jsonl.1"));
    EXPECT_EQ(SdkCallLog::ReadLines(saveDir_ / "ads_sdk.jsonl").size(), 1u);
}

}  // namespace
