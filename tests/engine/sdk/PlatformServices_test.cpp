/*
 * Checks PlatformServices against a real engine: time scale and device answers come from the
 * engine, and ad requests are answered by callbacks on later frames. The timing tests pass in
 * callbacks, step with Frames() and look at what has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/sdk/PlatformServices.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

using namespace engine::sdk;

class PlatformServicesTest : public SdkEngineTest {};

TEST_F(PlatformServicesTest, TimeScaleIsTheEnginesAndDeviceAnswersComeFromTheDevice) {
    PlatformServices platform(Engine());
    platform.SetTimeScale(0);
    EXPECT_EQ(Engine().time().timeScale(), 0.0f);
    EXPECT_EQ(platform.timeScale(), 0.0f);

    engine::Device phone;
    phone.type = engine::DeviceType::Handheld;
    phone.isMobilePlatform = true;
    // Assigned after platform was built, so the answers cannot be values taken at construction.
    Engine().device() = phone;
    EXPECT_EQ(platform.deviceType(), engine::DeviceType::Handheld);
    EXPECT_TRUE(platform.isMobile());

    platform.GameReady();
    platform.GameplayStart();
    EXPECT_TRUE(platform.gameplayRunning());
    platform.GameplayStop();
    EXPECT_FALSE(platform.gameplayRunning());
    // The queries made above, such as deviceType() and gameplayRunning(), leave no entry; only the
    // four commands do.
    EXPECT_EQ(platform.log().CallNames(),
              (std::vector<std::string>{"setTimeScale", "gameReady", "gameplayStart", "gameplayStop"}));
    const auto lines = SdkCallLog::ReadLines(saveDir_ / PlatformServices::kLogFileName);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["args"]["scale"], 0.0);
}

struct RewardedCase {
    PlatformRewarded outcome;
    std::vector<std::string> heard;
};

TEST_F(PlatformServicesTest, RewardedAdsAnswerOnALaterFrameAsConfigured) {
    // With adFrames at 2 an ad ends on frame 2, the reward coming before the close. "Not ready"
    // does not wait for an ad's length and arrives on frame 1, with no close after it.
    const RewardedCase cases[] = {
        {PlatformRewarded::Rewards, {"2 rewarded", "2 closed"}},
        {PlatformRewarded::NotReady, {"1 not ready"}},
        {PlatformRewarded::ClosedEarly, {"2 closed"}},
    };
    for (const RewardedCase& c : cases) {
        // Starts the frame count at zero again, so each case can expect absolute frame numbers.
        // The previous platform is already gone, as it lives inside the loop body.
        RestartEngine();
        PlatformConfig config;
        config.rewarded = c.outcome;
        config.adFrames = 2;
        PlatformServices platform(Engine(), config);
        std::vector<std::string> heard;
        auto note = [&](const char* what) {
            // what is copied because it is a parameter of note and would be gone by the time the
            // callback runs; heard is captured by reference and outlives the frames stepped below.
            return [&, what] { heard.push_back(std::to_string(Engine().time().frameCount()) + " " + what); };
        };
        platform.ShowRewarded("free_soft_200", note("rewarded"), note("not ready"), note("closed"));
        EXPECT_TRUE(heard.empty());
        Frames(4);
        EXPECT_EQ(heard, c.heard) << static_cast<int>(c.outcome);
        EXPECT_EQ(platform.log().lines()[0]["args"]["tag"], "free_soft_200");
    }
}

// A caller must not wait for the close callback, since it is dropped when no ad is ready. It is
// not kept for later either: after the second request closed is 1, not 2.
TEST_F(PlatformServicesTest, AnInterstitialThatIsNotReadyNeverCloses) {
    PlatformConfig config;
    config.interstitialReady = false;
    PlatformServices platform(Engine(), config);
    int closed = 0;
    platform.ShowInterstitial([&] { ++closed; });
    Frames(5);
    EXPECT_EQ(closed, 0);
    platform.config().interstitialReady = true;
    platform.ShowInterstitial([&] { ++closed; });
    Frames(5);
    EXPECT_EQ(closed, 1);
}

}  // namespace
