/*
 * Runs AdsManagerVantroSDK against PlatformServices set to a chosen rewarded outcome. A rewarded
 * request goes to the platform and is answered in a later frame; a paid one also holds back
 * interstitials for thirty seconds of game time, while an unpaid one does not. With ads switched
 * off, the manager answers a rewarded request itself and passes no interstitial on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/PlatformServices.h"
#include "game/ads/AdsManagerVantroSDK.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

using engine::sdk::PlatformRewarded;

class AdsManagerVantroSDKTest : public SdkEngineTest {
protected:
    ~AdsManagerVantroSDKTest() override {
        if (manager_) manager_->Dispose();
        manager_.reset();
        platform_.reset();
    }
    AdsManagerVantroSDK& Make(PlatformRewarded outcome) {
        engine::sdk::PlatformConfig config;
        config.rewarded = outcome;
        platform_ = std::make_unique<engine::sdk::PlatformServices>(Engine(), config);
        manager_ = std::make_shared<AdsManagerVantroSDK>(nullptr);
        return *manager_;
    }

    std::unique_ptr<engine::sdk::PlatformServices> platform_;
    std::shared_ptr<AdsManagerVantroSDK> manager_;
};

TEST_F(AdsManagerVantroSDKTest, EachRewardedRequestIsAnsweredOnce) {
    struct Case {
        PlatformRewarded outcome;
        std::vector<bool> answers;
        bool cooldown;
    };
    // ClosedEarly starts no cooldown, so the pause depends on the reward and not on an ad having
    // been opened.
    for (const Case& c : {Case{PlatformRewarded::Rewards, {true}, true}, Case{PlatformRewarded::NotReady, {false}, false},
                         Case{PlatformRewarded::ClosedEarly, {false}, false}}) {
        RestartEngine();
        log_.Clear();
        AdsManagerVantroSDK& ads = Make(c.outcome);
        std::vector<bool> answers;
        ads.ShowRewarded("free_soft_200", [&](bool paid) { answers.push_back(paid); });
        Frames(5);
        EXPECT_EQ(answers, c.answers) << static_cast<int>(c.outcome);
        EXPECT_EQ(ads.canShowInterstitial(), !c.cooldown);
        // Compares two bools, so the line has to appear for NotReady and has to be absent for the
        // other two outcomes.
        EXPECT_EQ(log_.Contains("[AdsManager] Rewarded 'free_soft_200' — реклама не готова"),
                  c.outcome == PlatformRewarded::NotReady);
        manager_->Dispose();
    }
}

TEST_F(AdsManagerVantroSDKTest, APaidAdPausesInterstitialsForThirtySecondsOfGameTime) {
    AdsManagerVantroSDK& ads = Make(PlatformRewarded::Rewards);
    // A null callback is accepted, and the pause starts all the same.
    ads.ShowRewarded("win_double_reward", nullptr);
    Frames(2, 0.5);
    EXPECT_FALSE(ads.canShowInterstitial());
    ads.ShowInterstitial("interstitial_win");
    EXPECT_EQ(platform_->log().CountCalls("showInterstitial"), 0u);
    // 2 + 58 frames of 0.5 s are 30 s since the request, but the pause runs from the reward, which
    // comes later, so it still holds. Two more frames, 31 s in all, end it.
    Frames(58, 0.5);
    EXPECT_FALSE(ads.canShowInterstitial());
    Frames(2, 0.5);
    EXPECT_TRUE(ads.canShowInterstitial());
    ads.ShowInterstitial("interstitial_win");
    EXPECT_EQ(platform_->log().CountCalls("showInterstitial"), 1u);
}

TEST_F(AdsManagerVantroSDKTest, InactiveAdsAnswerFalseAtOnceAndAGoneManagerIgnoresLateAnswers) {
    AdsManagerVantroSDK& ads = Make(PlatformRewarded::Rewards);
    ads.SetAdsActive(false);
    std::vector<bool> answers;
    ads.ShowRewarded("revive_hero", [&](bool paid) { answers.push_back(paid); });
    // No frame has run yet, so the false came inside the call itself.
    EXPECT_EQ(answers, std::vector<bool>{false});
    ads.ShowInterstitial("coffee_time");
    EXPECT_EQ(platform_->log().CountCalls("showInterstitial"), 0u);

    ads.SetAdsActive(true);
    ads.ShowRewarded("revive_hero", [&](bool paid) { answers.push_back(paid); });
    manager_.reset();
    Frames(3);
    // The one answer is the earlier false. The second request was open when the manager was
    // released, and its answer never reaches the callback.
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
