/*
 * Drives an AdsSdk frame by frame and checks which callbacks it makes, on which frame, and what it
 * writes to its call log. A test adjusts config_, calls Make() to build the SDK with its listeners
 * attached, then calls Initialize() and steps the engine with Frames(). Those listeners go through
 * Note(), which adds the frame number and a name to heard_, so timing and order are checked
 * together as plain strings. Settings meant for construction must be in config_ before Make();
 * later changes go through sdk.config(). The last two tests cover how SdkConfig is read from JSON
 * and what happens when that fails.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/sdk/AdsSdk.h"
#include "engine/sdk/SdkServices.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

using namespace engine::sdk;

class AdsSdkTest : public SdkEngineTest {
protected:
    // Short, fixed latencies make the expected frames easy to add up: initialised at frame 2,
    // loaded at 2 + 3 = 5, and an ad that is shown on one frame ends 2 frames later.
    AdsSdkTest() {
        config_.initLatencyFrames = 2;
        config_.interstitialLoadFrames = 3;
        config_.rewardedLoadFrames = 3;
        config_.adFrames = 2;
    }
    // Members are destroyed in reverse order, so heard_ would go before sdk_. Resetting here ends
    // the SDK while the list its callbacks write to still exists, and before the base class
    // destroys the engine.
    ~AdsSdkTest() override { sdk_.reset(); }

    // Replaces any earlier SDK, so a test may call it again after changing config_. The returned
    // reference is good only until the next Make() or sdk_.reset(). heard_ is not cleared here; a
    // test that builds a second SDK does that itself.
    AdsSdk& Make() {
        sdk_ = std::make_unique<AdsSdk>(Engine(), config_);
        sdk_->SetInitializationListener([this](const std::vector<std::string>& errors) {
            // Only the number of errors is noted: "init:0" is success, "init:1" a refusal with one
            // error.
            Note("init:" + std::to_string(errors.size()));
        });
        InterstitialCallbacks inter;
        inter.onLoaded = [this] { Note("interLoaded"); };
        inter.onFailedToLoad = [this] { Note("interFailedToLoad"); };
        inter.onShown = [this] { Note("interShown"); };
        inter.onShowFailed = [this] { Note("interShowFailed"); };
        inter.onClosed = [this] { Note("interClosed"); };
        sdk_->SetInterstitialCallbacks(inter);
        RewardedVideoCallbacks rewarded;
        rewarded.onLoaded = [this](bool precache) { Note(precache ? "rewardedLoaded(precache)" : "rewardedLoaded"); };
        rewarded.onFailedToLoad = [this] { Note("rewardedFailedToLoad"); };
        rewarded.onShown = [this] { Note("rewardedShown"); };
        rewarded.onShowFailed = [this] { Note("rewardedShowFailed"); };
        rewarded.onFinished = [this] { Note("rewardedFinished"); };
        rewarded.onClosed = [this](bool finished) { Note(finished ? "rewardedClosed(true)" : "rewardedClosed(false)"); };
        rewarded.onClicked = [this] { Note("rewardedClicked"); };
        sdk_->SetRewardedVideoCallbacks(rewarded);
        BannerCallbacks banner;
        banner.onLoaded = [this] { Note("bannerLoaded"); };
        banner.onShown = [this] { Note("bannerShown"); };
        sdk_->SetBannerCallbacks(banner);
        // The banner is left out of automatic caching; its test asks for it with
        // ShowBannerBottom().
        sdk_->SetAutoCache(kAdInterstitial | kAdRewardedVideo, true);
        return *sdk_;
    }

    // An entry reads "5 interLoaded": the frame count, one space, the name. The rewarded video
    // test splits at that first space, so the format must stay as it is.
    void Note(const std::string& what) {
        heard_.push_back(std::to_string(Engine().time().frameCount()) + " " + what);
        // Callbacks come in the late-frame phase of a frame, never between frames.
        EXPECT_TRUE(Engine().inFrame()) << what;
    }

    AdsSdkConfig config_;
    std::unique_ptr<AdsSdk> sdk_;
    std::vector<std::string> heard_;
};

// Initialize at frame 0 reports at frame 2, and both cached ads arrive at 2 + 3 = 5. The 20
// further frames would reveal a repeated report or a second load. The ignored second call asks for
// fewer types, yet the rewarded video still loads; the log counts both calls.
TEST_F(AdsSdkTest, InitialisesOnceAfterItsLatencyAndThenCachesItsAds) {
    AdsSdk& sdk = Make();
    sdk.Initialize("app-key", kAdInterstitial | kAdBanner | kAdRewardedVideo);
    sdk.Initialize("app-key", kAdInterstitial);  // recorded and ignored
    EXPECT_TRUE(heard_.empty()) << "never inside the call";
    Frames(1);
    EXPECT_FALSE(sdk.IsInitialized());
    Frames(1);
    EXPECT_EQ(heard_, (std::vector<std::string>{"2 init:0"}));
    Frames(3);
    EXPECT_EQ(heard_, (std::vector<std::string>{"2 init:0", "5 interLoaded", "5 rewardedLoaded"}));
    EXPECT_TRUE(sdk.IsInterstitialLoaded());
    EXPECT_TRUE(sdk.IsRewardedVideoLoaded());
    Frames(20);
    EXPECT_EQ(heard_.size(), 3u) << "reported once";
    EXPECT_EQ(sdk.log().CountCalls("initialize"), 2u);
}

// The two failures look different to the game. A refused initialisation still calls the listener,
// with one error at frame 2, while a network that never initialises calls nothing at all. In both
// cases showing an ad returns false.
TEST_F(AdsSdkTest, AnEmptyKeyOrADeadNetworkNeverBringsAds) {
    {
        AdsSdk& sdk = Make();
        sdk.Initialize("", kAdInterstitial);
        Frames(10);
        EXPECT_EQ(heard_, (std::vector<std::string>{"2 init:1"}));
        EXPECT_FALSE(sdk.IsInitialized());
        EXPECT_FALSE(sdk.ShowInterstitial());
    }
    heard_.clear();
    config_.initializes = false;
    AdsSdk& sdk = Make();
    sdk.Initialize("app-key", kAdInterstitial);
    Frames(10);
    EXPECT_TRUE(heard_.empty());
    EXPECT_FALSE(sdk.ShowInterstitial());
}

// One way a rewarded video can end, with the callbacks it must cause.
struct RewardedCase {
    RewardedShow outcome;
    std::vector<std::string> heard;  // after the show, frame offsets from the show call
};

TEST_F(AdsSdkTest, ARewardedVideoEndsAsItsOutcomeSays) {
    // Offsets follow from the fixture's settings. A video shown at +1 ends at +1 + 2 = +3, and its
    // replacement loads at +3 + 3 = +6. A failed show has nothing to play, so the reload counts
    // from +1 and arrives at +4. Only a completed video gives rewardedFinished, and it comes
    // before rewardedClosed(true).
    const RewardedCase cases[] = {
        {RewardedShow::Completes, {"+1 rewardedShown", "+3 rewardedFinished", "+3 rewardedClosed(true)", "+6 rewardedLoaded"}},
        {RewardedShow::Skipped, {"+1 rewardedShown", "+3 rewardedClosed(false)", "+6 rewardedLoaded"}},
        {RewardedShow::ShowFails, {"+1 rewardedShowFailed", "+4 rewardedLoaded"}},
    };
    for (const RewardedCase& c : cases) {
        config_.rewardedShow = c.outcome;
        AdsSdk& sdk = Make();
        sdk.Initialize("app-key", kAdRewardedVideo);
        // Two frames to initialise and three to load: the video is ready on the last of these
        // five.
        Frames(5);
        ASSERT_TRUE(sdk.IsRewardedVideoLoaded());
        heard_.clear();
        // The engine runs on through all the cases, so frame numbers keep growing and each case
        // needs its own starting point.
        const int64_t at = Engine().time().frameCount();
        EXPECT_TRUE(sdk.ShowRewardedVideo());
        EXPECT_TRUE(sdk.showingAd());
        EXPECT_FALSE(sdk.ShowRewardedVideo()) << "one ad at a time";
        Frames(10);
        std::vector<std::string> relative;
        for (const std::string& h : heard_) {
            const auto space = h.find(' ');
            // In the second case the show comes at frame 20, so "21 rewardedShown" becomes "+1
            // rewardedShown". The substring from the space onwards keeps the separator.
            relative.push_back("+" + std::to_string(std::stoll(h.substr(0, space)) - at) + h.substr(space));
        }
        EXPECT_EQ(relative, c.heard) << static_cast<int>(c.outcome);
        EXPECT_FALSE(sdk.showingAd());
        heard_.clear();
        // Ends this case's SDK before the next one is built, so two never run on the engine
        // together.
        sdk_.reset();
    }
}

// Loading fails at frame 5, the retry starts at 5 + retryFrames = 9, and three load frames later,
// at 12, the ad is there.
TEST_F(AdsSdkTest, AFailedLoadIsRetriedOnlyWhenAskedTo) {
    config_.interstitialLoad = AdLoad::FailsToLoad;
    config_.retryFrames = 4;
    AdsSdk& sdk = Make();
    sdk.Initialize("app-key", kAdInterstitial);
    Frames(5);
    EXPECT_EQ(heard_, (std::vector<std::string>{"2 init:0", "5 interFailedToLoad"}));
    // Changes the running SDK: the outcome is read again for the retry, which therefore succeeds.
    sdk.config().interstitialLoad = AdLoad::Loads;
    Frames(7);  // retry asked in frame 9, loaded 3 frames later
    EXPECT_EQ(heard_.back(), "12 interLoaded");
    EXPECT_FALSE(sdk.ShowRewardedVideo()) << "rewarded was not among the initialised types";
}

// Initialised at frame 2, the banner loads and shows on the next frame, loaded first. Hiding takes
// effect inside the call, without a frame in between.
TEST_F(AdsSdkTest, TheBannerShowsOnceLoadedAndStaysUntilHidden) {
    AdsSdk& sdk = Make();
    EXPECT_FALSE(sdk.ShowBannerBottom()) << "not initialised yet";
    sdk.Initialize("app-key", kAdBanner);
    Frames(2);
    EXPECT_TRUE(sdk.ShowBannerBottom());
    Frames(2);
    EXPECT_EQ(heard_, (std::vector<std::string>{"2 init:0", "3 bannerLoaded", "3 bannerShown"}));
    EXPECT_TRUE(sdk.bannerVisible());
    sdk.HideBannerBottom();
    EXPECT_FALSE(sdk.bannerVisible());
}

// Raise() queues a callback without any Initialize() or ad. Both are delivered on frame 1, in
// separate guarded calls: the exception from onFinished ends up in the engine log and onClosed
// still runs.
TEST_F(AdsSdkTest, RaisedCallbacksComeOnALaterFrameAndAFailingHandlerDoesNotStopTheOthers) {
    AdsSdk& sdk = Make();
    RewardedVideoCallbacks rewarded;
    rewarded.onFinished = [] { throw std::runtime_error("handler broke"); };
    rewarded.onClosed = [this](bool finished) { Note(finished ? "closed(true)" : "closed(false)"); };
    // Replaces the whole set installed by Make(), which is why the expected entry is
    // "closed(true)" and not "rewardedClosed(true)".
    sdk.SetRewardedVideoCallbacks(rewarded);
    sdk.Raise(AdsCallback::RewardedFinished);
    sdk.Raise(AdsCallback::RewardedClosed, true);
    EXPECT_TRUE(heard_.empty());
    Frames(1);
    EXPECT_EQ(heard_, (std::vector<std::string>{"1 closed(true)"}));
    EXPECT_TRUE(log_.ContainsPrefix("Unhandled")) << AllLogText();
}

TEST_F(AdsSdkTest, TheCallLogNamesEveryCallAndNeverTheKey) {
    const std::string key = "secret-app-key-8c1f";
    AdsSdk& sdk = Make();
    sdk.SetTesting(true);
    sdk.SetLogLevel(AdsLogLevel::Verbose);
    sdk.Initialize(key, kAdInterstitial | kAdBanner | kAdRewardedVideo);
    // The interstitial loads at frame 5, so the show request that follows finds an ad ready.
    Frames(5);
    sdk.ShowInterstitial();
    EventParams params{{"level_number", 3}};
    sdk.LogEvent("level_start", &params, 1);
    Frames(5);

    const auto lines = SdkCallLog::ReadLines(saveDir_ / AdsSdk::kLogFileName);
    ASSERT_EQ(lines.size(), sdk.log().lines().size());
    // These point into lines, which is const and outlives them, so they stay valid after the loop.
    const Json* init = nullptr;
    const Json* event = nullptr;
    for (const Json& line : lines) {
        EXPECT_EQ(line["sdk"], "ads");
        // Exactly one of the two keys must be present: a line is either a call from the game or a
        // callback to it.
        EXPECT_TRUE(line.contains("call") != line.contains("callback"));
        if (line.value("call", "") == "initialize") init = &line;
        if (line.value("call", "") == "logEvent") event = &line;
    }
    ASSERT_NE(init, nullptr);
    // The log records only whether a key was given, as a bool. The last two checks search the file
    // and the engine log for the key's text.
    EXPECT_EQ((*init)["args"]["appKeyGiven"], true);
    EXPECT_EQ((*init)["args"]["adTypes"], Json::parse(R"(["interstitial","banner","rewarded_video"])"));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ((*event)["args"], Json::parse(R"({"name":"level_start","params":{"level_number":3},"services":1})"));
    EXPECT_EQ(ReadFile(saveDir_ / AdsSdk::kLogFileName).find(key), std::string::npos);
    EXPECT_EQ(AllLogText().find(key), std::string::npos);
}

// FromJson() throws DataError for a value it does not know, naming the member by its dotted path
// and quoting the value. Load() does not throw on a bad file: it logs the problem and returns the
// defaults.
TEST_F(AdsSdkTest, TheConfigurationReadsFromJsonAndNamesAWrongMember) {
    const SdkConfig config = SdkConfig::FromJson(nlohmann::json::parse(R"({
        "ads": {"initLatencyFrames": 4, "rewardedShow": "skipped", "interstitialLoad": "fails_to_load"},
        "platform": {"rewarded": "not_ready", "adFrames": 3}})"));
    EXPECT_EQ(config.ads.initLatencyFrames, 4);
    EXPECT_EQ(config.ads.rewardedShow, RewardedShow::Skipped);
    EXPECT_EQ(config.ads.interstitialLoad, AdLoad::FailsToLoad);
    EXPECT_EQ(config.ads.rewardedLoad, AdLoad::Loads) << "left out: the default";
    EXPECT_EQ(config.platform.rewarded, PlatformRewarded::NotReady);
    EXPECT_EQ(config.platform.adFrames, 3);

    try {
        SdkConfig::FromJson(nlohmann::json::parse(R"({"ads": {"rewardedShow": "maybe"}})"));
        FAIL() << "an unknown outcome must be refused";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("ads.rewardedShow"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("maybe"), std::string::npos) << e.what();
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Load() opens the file.
    std::ofstream(saveDir_ / "bad.json") << "{ not json";
    const SdkConfig fallback = SdkConfig::Load(saveDir_ / "bad.json");
    EXPECT_EQ(fallback.ads.rewardedShow, RewardedShow::Completes);
    EXPECT_TRUE(log_.ContainsPrefix("[SDK] the stand-in configuration " + (saveDir_ / "bad.json").string()));
}

// Each text holds a number that cannot be stored: 1e400 is above a double's limit of about
// 1.8e308, and 99999999999 is above 2147483647, the largest 32-bit int. Load() must turn each into
// one logged error that names the member.
TEST_F(AdsSdkTest, AConfigurationTheLibraryRefusesLogsOneErrorAndGivesTheDefaults) {
    struct Case {
        const char* name;
        const char* text;
        const char* member;
    };
    const Case cases[] = {
        {"a number beyond a double", R"({"ads": {"initLatencyFrames": 1e400}})", "member 'ads.initLatencyFrames'"},
        {"an integer beyond a double", R"({"platform": {"adFrames": 1)" "000000000000000000000000000000000000000000"
                                       "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                       "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                       "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                       "00000000000000000000000000000000000000000000000000000000000000000000000}})",
         "member 'platform.adFrames'"},
        {"a count beyond an int", R"({"ads": {"initLatencyFrames": 99999999999}})", "member 'ads.initLatencyFrames'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the errors of earlier cases would add to the count of one checked below.
        log_.Clear();
        const std::filesystem::path file = saveDir_ / "config.json";
        std::ofstream(file) << c.text;
        const SdkConfig config = SdkConfig::Load(file);
        // Compared with a default-built SdkConfig and not with literals, so changing a default
        // does not break the test.
        EXPECT_EQ(config.ads.initLatencyFrames, SdkConfig{}.ads.initLatencyFrames);
        EXPECT_EQ(config.platform.adFrames, SdkConfig{}.platform.adFrames);
        ASSERT_EQ(log_.Count(engine::LogLevel::Error), 1);
        bool named = false;
        for (const auto& line : log_.lines()) named = named || line.text.find(c.member) != std::string::npos;
        EXPECT_TRUE(named) << c.member;
    }
}

}  // namespace
