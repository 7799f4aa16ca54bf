/*
 * Runs AdsManagerMediation against an AdsSdk with scripted outcomes, frame by frame, and checks
 * when ads are shown, refused and answered. A request goes through the manager to the SDK, whose
 * callbacks come back in later frames; the manager logs them, resets its cooldown gate or, for a
 * rewarded video, answers the caller one frame on. Interstitials have to pass the gate, whether
 * the game, the coffee time or the game start asks for them. The expected frame numbers rest on
 * the fixture's one-frame delays and on Init being called before frame 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/input/InputSource.h"
#include "engine/sdk/AdsSdk.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdsManagerMediation.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

using engine::sdk::AdsCallback;
using engine::sdk::AdsSdk;
using engine::sdk::AdsSdkConfig;

// Quarter-second frames add up exactly, so the gate and the coffee count can be compared exactly.
constexpr double kDt = 0.25;
// The text is distinctive, so a match in a log means that the key was written there.
constexpr const char* kAppKey = "app-key-never-logged-7f3a";

class AdsManagerMediationTest : public SdkEngineTest {
protected:
    AdsManagerMediationTest() {
        // One-frame delays fix the timetable: an ad requested between frames 2 and 3 is shown in
        // frame 3 and closed in frame 4. Changing one of them shifts the frame numbers expected
        // below.
        config_.initLatencyFrames = 1;
        config_.interstitialLoadFrames = 1;
        config_.rewardedLoadFrames = 1;
        config_.bannerLoadFrames = 1;
        config_.adFrames = 1;
        // With coffee time off, a touch requests nothing. Tests that want it switch it on before
        // Make, which hands this same settings object to the manager.
        settings_->userCoffeeTimeInter = false;
    }
    ~AdsManagerMediationTest() override {
        // This body runs before the base fixture's destructor, so the manager is stopped and
        // released, and then the SDK, while the engine they run on still exists. manager_ is null
        // if Make was not called.
        if (manager_) manager_->Dispose();
        manager_.reset();
        sdk_.reset();
    }

    // Init between frames, before frame 1: the SDK reports in frame 1, its ads load in frame 2 and
    // the per-frame step runs from frame 2 on.
    AdsManagerMediation& Make(float interCd, bool firstStart = true) {
        sdk_ = std::make_unique<AdsSdk>(Engine(), config_);
        manager_ = std::make_shared<AdsManagerMediation>(settings_);
        manager_->Init(interCd, kAppKey, true, false, false, firstStart);
        return *manager_;
    }
    void Step(int n = 1) { Frames(n, kDt); }
    int64_t Frame() { return Engine().time().frameCount(); }

    std::size_t InterstitialsShown() const {
        std::size_t n = 0;
        // Reads the SDK's own call log, not the manager's lines, so a show the SDK turned down is
        // left out. The call name is tested first, which keeps args from being looked up in
        // entries of other calls.
        for (const auto& line : sdk_->log().lines())
            if (line.value("call", "") == "showInterstitial" && line["args"]["result"] == "started") ++n;
        return n;
    }
    void Finger(engine::TouchPhase phase) {
        Engine().input().QueueEvent(engine::InputEvent::Finger(0, phase, {200, 300}));
    }
    // Compares the whole text, so a longer line that merely contains it does not count; each
    // comparison adds 1 or 0.
    int CountLine(const std::string& text) const {
        int n = 0;
        for (const auto& line : log_.lines()) n += line.text == text;
        return n;
    }
    // A rewarded request's answers, with the frame each came in.
    std::function<void(bool)> Recorder() {
        return [this](bool paid) { answers_.push_back({paid, Frame()}); };
    }

    struct Answer {
        bool paid;
        int64_t frame;
    };

    AdsSdkConfig config_;
    std::shared_ptr<AdsSettings> settings_ = std::make_shared<AdsSettings>();
    std::unique_ptr<AdsSdk> sdk_;
    std::shared_ptr<AdsManagerMediation> manager_;
    std::vector<Answer> answers_;
};

TEST_F(AdsManagerMediationTest, TheGateOpensAfterTheCooldownOfScaledTimeAndStandsStillWhilePaused) {
    AdsManagerMediation& ads = Make(60);
    Step(2);
    ASSERT_TRUE(ads.SdkInited());
    ASSERT_TRUE(sdk_->IsInterstitialLoaded());
    // The SDK reports in frame 1 and counting starts in frame 2, so two frames give one step of
    // 0.25 s.
    EXPECT_EQ(ads.lastRewardShowTime(), 0.25f);

    Engine().time().SetTimeScale(0);
    Step(100);
    EXPECT_EQ(ads.lastRewardShowTime(), 0.25f) << "paused: the count stands still";
    Engine().time().SetTimeScale(1);

    // Every request inside the first 60 s is refused, and silently.
    int steps = 1;
    // steps starts at 1 for the quarter second already counted. The loop adds 239 more, and 240 x
    // 0.25 = 60, so the gate opens on reaching the cooldown, not one frame past it.
    while (!ads.CanShowAds()) {
        ads.ShowInterstitial("interstitial_win");
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 240);
    EXPECT_EQ(ads.lastRewardShowTime(), 60.0f);
    EXPECT_EQ(InterstitialsShown(), 0u);
    EXPECT_EQ(CountLine("[Norvask] interstitial unavailable!") + CountLine("[Norvask] Vorrell SDK not inited!"), 0);

    ads.ShowInterstitial("lose level inter");
    EXPECT_EQ(InterstitialsShown(), 1u);
    EXPECT_TRUE(ads.CanShowAds()) << "showing does not reset the gate";
    Step(2);  // shown, then closed
    EXPECT_EQ(CountLine("[Norvask] Interstitial shown"), 1);
    EXPECT_EQ(CountLine("[Norvask] Interstitial closed"), 1);
    EXPECT_FALSE(ads.CanShowAds()) << "its close does";
    // With a new ad loaded, the refusal that follows comes from the gate and not from a missing
    // ad.
    Step(2);  // reloaded
    ads.ShowInterstitial("interstitial_win");
    EXPECT_EQ(InterstitialsShown(), 1u);
}

TEST_F(AdsManagerMediationTest, BeforeTheSdkReportsRequestsAreRefused) {
    struct Case {
        float interCd;
        int notInitedLines;  // "[Norvask] Vorrell SDK not inited!"
    };
    // The gate is asked before the SDK's state. A 60 s cooldown refuses first and logs nothing,
    // while a cooldown of 0 is already met by a count of 0, so that request gets as far as the SDK
    // check and its line.
    for (const Case c : {Case{60, 0}, Case{0, 1}}) {
        RestartEngine();
        log_.Clear();
        answers_.clear();
        AdsManagerMediation& ads = Make(c.interCd);
        ads.ShowInterstitial("interstitial_win");
        EXPECT_EQ(CountLine("[Norvask] Vorrell SDK not inited!"), c.notInitedLines) << c.interCd;

        ads.ShowRewarded("win_double_reward", Recorder());
        EXPECT_EQ(CountLine("[Norvask] sdk is not inited!"), 1);
        EXPECT_TRUE(answers_.empty()) << "never inside the call";
        Step();
        ASSERT_EQ(answers_.size(), 1u);
        EXPECT_FALSE(answers_[0].paid);
        // Frame 1 comes before the manager's per-frame step begins, so this answer does not depend
        // on that step.
        EXPECT_EQ(answers_[0].frame, 1);
        // A request turned down before the SDK reports leaves no placement behind, unlike the
        // later failures tested below, which keep theirs.
        EXPECT_TRUE(ads.currentRewardedPlacement().empty());
        manager_->Dispose();
    }
}

TEST_F(AdsManagerMediationTest, AFinishedRewardedVideoPaysOnTheNextFrameOnce) {
    AdsManagerMediation& ads = Make(60);
    int closed = 0, started = 0;
    ads.OnAdClosed = [&] { ++closed; };
    ads.OnRewardedAdUnavailable = [&] { ++started; };
    Step(2);
    ASSERT_TRUE(sdk_->IsRewardedVideoLoaded());

    // The gate has counted just 0.25 of its 60 s here, yet the video starts: a rewarded request
    // does not wait for the cooldown.
    ads.ShowRewarded("win_double_reward", Recorder());
    EXPECT_EQ(CountLine("[Norvask] Ad rewarded started."), 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ads.currentRewardedPlacement(), "win_double_reward");
    Step(2);  // frame 3 shown, frame 4 finished and closed
    EXPECT_EQ(CountLine("[Norvask] [Callback] OnRewardedVideoFinished called from: win_double_reward"), 1);
    EXPECT_EQ(CountLine("[Norvask] [Callback] OnRewardedVideoClosed(bool finished:True)"), 1);
    EXPECT_TRUE(answers_.empty()) << "the SDK callbacks only set flags";
    Step();
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_TRUE(answers_[0].paid);
    EXPECT_EQ(answers_[0].frame, 5);
    EXPECT_EQ(closed, 1);
    // Frames 2 to 5 make four steps, so without a reset the count would be 1.0; 0.25 means a
    // single step since the last reset.
    EXPECT_EQ(ads.lastRewardShowTime(), 0.25f) << "the finish and the close reset the gate";

    // A stray second "finished" pays nobody: one answer per request.
    sdk_->Raise(AdsCallback::RewardedFinished);
    Step(20);
    EXPECT_EQ(answers_.size(), 1u);
}

TEST_F(AdsManagerMediationTest, ARewardedRequestThatDoesNotPayAnswersFalseOnce) {
    struct Case {
        const char* what;
        engine::sdk::AdLoad load;
        engine::sdk::RewardedShow show;
        const char* line;
        int64_t answerFrame;  // the request is made between frames 2 and 3
        bool screenTaken = false;  // an interstitial is on screen when the request comes
    };
    // With no video, or with the screen taken, the answer comes in the very next frame, 3. A
    // failed show is answered in frame 4. A skipped video is shown in frame 3, closed in frame 4
    // and answered in frame 5, as late as a paid one.
    const Case cases[] = {
        {"no video loaded", engine::sdk::AdLoad::FailsToLoad, engine::sdk::RewardedShow::Completes,
         "[Norvask] Rewarded unavailable!", 3},
        {"skipped", engine::sdk::AdLoad::Loads, engine::sdk::RewardedShow::Skipped,
         "[Norvask] [Callback] OnRewardedVideoClosed(bool finished:False)", 5},
        {"fails to show", engine::sdk::AdLoad::Loads, engine::sdk::RewardedShow::ShowFails,
         "[Norvask] [Callback] OnRewardedVideoShowFailed()", 4},
        {"the SDK refuses the show", engine::sdk::AdLoad::Loads, engine::sdk::RewardedShow::Completes,
         "[Norvask] Interstitial shown", 3, true},
    };
    for (const Case& c : cases) {
        RestartEngine();
        log_.Clear();
        answers_.clear();
        // Make passes config_ to the new SDK, so the outcomes have to be set before it is called.
        config_.rewardedLoad = c.load;
        config_.rewardedShow = c.show;
        AdsManagerMediation& ads = Make(60);
        Step(2);
        if (c.screenTaken) {
            // Asks the SDK directly, because the manager's gate, at 0.25 of 60 s, would refuse the
            // same request.
            ASSERT_TRUE(sdk_->ShowInterstitial());
        }
        ads.ShowRewarded("free_soft_200", Recorder());
        const bool starts = c.load == engine::sdk::AdLoad::Loads && !c.screenTaken;
        EXPECT_EQ(CountLine("[Norvask] Ad rewarded started."), starts ? 1 : 0) << c.what;
        EXPECT_TRUE(answers_.empty()) << c.what;
        Step(10);
        EXPECT_EQ(CountLine(c.line), 1) << c.what;
        ASSERT_EQ(answers_.size(), 1u) << c.what;
        EXPECT_FALSE(answers_[0].paid) << c.what;
        EXPECT_EQ(answers_[0].frame, c.answerFrame) << c.what;
        EXPECT_EQ(ads.currentRewardedPlacement(), "free_soft_200") << c.what;
        manager_->Dispose();
    }
}

TEST_F(AdsManagerMediationTest, TouchingForTheCoffeeTimeRequestsAnInterstitialAndALiftRestartsTheCount) {
    settings_->userCoffeeTimeInter = true;
    AdsManagerMediation& ads = Make(0);
    Step(2);
    // The finger goes down in the next frame, and that frame already counts: 180 x 0.25 = 45 s.
    // The limit of 1000 ends the loop if the line never appears.
    Finger(engine::TouchPhase::Began);
    int touched = 0;
    while (CountLine("[Norvask] inter show by coffee time") == 0 && touched < 1000) {
        Step();
        ++touched;
    }
    EXPECT_EQ(touched, 180) << "45 s of quarter-second frames";
    EXPECT_EQ(InterstitialsShown(), 1u);
    EXPECT_EQ(ads.currentCoffeeTime(), 0.0f);

    // No new finger event is needed: the finger stays down, and the count goes on while the ad is
    // on screen, so 100 frames give the full 25 s.
    Step(100);
    EXPECT_EQ(ads.currentCoffeeTime(), 25.0f);
    Finger(engine::TouchPhase::Ended);
    Step();
    EXPECT_EQ(ads.currentCoffeeTime(), 0.0f) << "a single frame without the finger";
    Finger(engine::TouchPhase::Began);
    // 179 frames give 44.75 s, one frame short of 45, so the second interstitial has to wait for
    // the single step below.
    Step(179);
    EXPECT_EQ(ads.currentCoffeeTime(), 44.75f);
    EXPECT_EQ(InterstitialsShown(), 1u);
    Step();
    EXPECT_EQ(InterstitialsShown(), 2u);
}

TEST_F(AdsManagerMediationTest, CoffeeTimeSpentBehindAClosedGateShowsInTheFrameTheGateOpens) {
    settings_->userCoffeeTimeInter = true;
    AdsManagerMediation& ads = Make(60);
    Step(2);
    // The gate stands at 10.25 s after this. The finger's 45 s are full when the gate reaches
    // 55.25, so the request has to wait 19 more frames, until 60.
    Step(40);  // 10 s without a finger
    Finger(engine::TouchPhase::Began);
    int64_t opened = -1, coffee = -1;
    for (int i = 0; i < 400 && coffee < 0; ++i) {
        Step();
        // The gate is read after the frame has run. Showing an ad does not reset it, so 60 can
        // still be seen in the frame that starts the interstitial.
        if (opened < 0 && ads.lastRewardShowTime() >= 60.0f) opened = Frame();
        if (CountLine("[Norvask] inter show by coffee time") > 0) coffee = Frame();
    }
    ASSERT_GT(opened, 0);
    EXPECT_EQ(coffee, opened);
    EXPECT_EQ(InterstitialsShown(), 1u);
}

TEST_F(AdsManagerMediationTest, ALaterRunAsksForTheGameStartInterstitialOnTheFirstLoadOnly) {
    struct Case {
        bool firstStart;
        float interCd;
        std::size_t shown;
    };
    // The first row is a later run with an open gate, so the first load shows an ad. The second is
    // a first start, which asks for none. The third asks, but its gate has counted at most 0.25 of
    // 60 s when the ad loads.
    for (const Case c : {Case{false, 0, 1}, Case{true, 0, 0}, Case{false, 60, 0}}) {
        RestartEngine();
        log_.Clear();
        Make(c.interCd, c.firstStart);
        Step(2);  // the first load
        EXPECT_EQ(InterstitialsShown(), c.shown) << c.firstStart << " " << c.interCd;
        Step(10);  // closed, loaded again
        // In the first row the ad closes and another loads, giving two lines and a real chance to
        // repeat the request. The other rows still hold their first ad, so one line is enough.
        EXPECT_GE(CountLine("[Norvask] Interstitial loaded"), c.shown ? 2 : 1);
        EXPECT_EQ(InterstitialsShown(), c.shown) << "not repeated";
        // A refusal by the gate is silent.
        EXPECT_EQ(CountLine("[Norvask] interstitial unavailable!"), 0);
        manager_->Dispose();
    }
}

TEST_F(AdsManagerMediationTest, EachSdkCallbackLogsItsLine) {
    struct Case {
        AdsCallback callback;
        bool flag;
        const char* line;
    };
    // Lines are compared whole, trailing spaces included. The flag goes out with each row but
    // shows up just in the texts for RewardedLoaded and RewardedClosed.
    const Case cases[] = {
        {AdsCallback::InterstitialLoaded, false, "[Norvask] Interstitial loaded"},
        {AdsCallback::InterstitialFailedToLoad, false, "[Norvask] Interstitial failed to load"},
        {AdsCallback::InterstitialShowFailed, false, "[Norvask] Interstitial show failed"},
        {AdsCallback::InterstitialShown, false, "[Norvask] Interstitial shown"},
        {AdsCallback::InterstitialClosed, false, "[Norvask] Interstitial closed"},
        {AdsCallback::InterstitialClicked, false, "[Norvask] Interstitial clicked"},
        {AdsCallback::InterstitialExpired, false, "[Norvask] Interstitial expired"},
        {AdsCallback::RewardedLoaded, true, "[Norvask] [Callback] OnRewardedVideoLoaded(bool isPrecache:True)"},
        {AdsCallback::RewardedLoaded, false, "[Norvask] [Callback] OnRewardedVideoLoaded(bool isPrecache:False)"},
        {AdsCallback::RewardedFailedToLoad, false, "[Norvask] [Callback] OnRewardedVideoFailedToLoad(): "},
        {AdsCallback::RewardedShowFailed, false, "[Norvask] [Callback] OnRewardedVideoShowFailed()"},
        {AdsCallback::RewardedShown, false, "[Norvask] [Callback] OnRewardedVideoShown()"},
        {AdsCallback::RewardedClosed, true, "[Norvask] [Callback] OnRewardedVideoClosed(bool finished:True)"},
        {AdsCallback::RewardedFinished, false, "[Norvask] [Callback] OnRewardedVideoFinished called from: "},
        {AdsCallback::RewardedClicked, false, "[Norvask] [Callback] OnRewardedVideoClicked()"},
        {AdsCallback::RewardedExpired, false, "[Norvask] [Callback] OnRewardedVideoExpired()"},
        {AdsCallback::BannerLoaded, false, "[Norvask] Banner loaded"},
        {AdsCallback::BannerFailedToLoad, false, "[Norvask] Banner failed to load"},
        {AdsCallback::BannerShowFailed, false, "[Norvask] Banner show failed"},
        {AdsCallback::BannerShown, false, "[Norvask] Banner shown"},
        {AdsCallback::BannerClicked, false, "[Norvask] Banner clicked"},
        {AdsCallback::BannerExpired, false, "[Norvask] Banner expired"},
    };
    AdsManagerMediation& ads = Make(60);
    int loaded = 0;
    ads.OnNewRewardedLoaded = [&] { ++loaded; };
    // Three frames let the ordinary first loads finish. The counter is zeroed after them, so the
    // final 2 stands for the two RewardedLoaded rows.
    Step(3);
    loaded = 0;
    for (const Case& c : cases) {
        log_.Clear();
        sdk_->Raise(c.callback, c.flag);
        Step();
        EXPECT_EQ(CountLine(c.line), 1) << c.line;
    }
    EXPECT_EQ(loaded, 2);
    log_.Clear();
    sdk_->Raise(AdsCallback::AdRevenueReceived);
    Step();
    EXPECT_FALSE(log_.ContainsPrefix("[Norvask]")) << "revenue logs nothing";
}

TEST_F(AdsManagerMediationTest, TheBannerKeepsOnlyTheMainEventSystem) {
    auto& main = engine::GameObject::Create("MainEventSystem");
    main.AddComponent<engine::EventSystem>();
    engine::DontDestroyOnLoad(main);
    auto& extra = engine::GameObject::Create("EventSystem");
    extra.AddComponent<engine::EventSystem>();
    // A Ref turns false once its object is destroyed, so it can be tested after the cleanup, when
    // the plain reference extra no longer refers to a live object.
    engine::Ref<engine::GameObject> mainRef(main), extraRef(extra);

    Make(60);
    Step(2);  // the banner shows in frame 2
    EXPECT_EQ(CountLine("[Norvask] Banner shown"), 1);
    EXPECT_TRUE(log_.Contains("[EventSystemCleaner] Keeping EventSystem: MainEventSystem"));
    // The whole list of warnings is compared, so one about another object would fail the test too.
    const auto warnings = log_.Texts(engine::LogLevel::Warning);
    EXPECT_EQ(warnings, (std::vector<std::string>{"[EventSystemCleaner] Destroying extra EventSystem: EventSystem"}));
    EXPECT_TRUE(mainRef);
    EXPECT_FALSE(extraRef);
}

TEST_F(AdsManagerMediationTest, DisposalEndsTheStepAndAGoneManagerIgnoresTheSdk) {
    AdsManagerMediation& ads = Make(60);
    Step(3);
    // Steps in frames 2 and 3 have brought the gate to 0.5 s; five more would make it 1.75, so an
    // equal value means that counting stopped.
    const float gate = ads.lastRewardShowTime();
    manager_->Dispose();
    Step(5);
    EXPECT_EQ(ads.lastRewardShowTime(), gate);
    // The SDK's handlers stay registered after disposal...
    sdk_->Raise(AdsCallback::InterstitialClosed);
    Step();
    EXPECT_EQ(CountLine("[Norvask] Interstitial closed"), 1);
    // ...and do nothing once the manager is gone.
    manager_.reset();
    // The manager has just been released, so ads must not be used from here on. Clearing the log
    // drops the lines it wrote while it existed.
    log_.Clear();
    sdk_->Raise(AdsCallback::InterstitialClosed);
    sdk_->Raise(AdsCallback::RewardedFinished);
    sdk_->Raise(AdsCallback::BannerShown);
    Step(2);
    EXPECT_FALSE(log_.ContainsPrefix("[Norvask]"));
}

TEST_F(AdsManagerMediationTest, AManagerDisposedBeforeTheSdkAnswersNeverStartsItsStep) {
    AdsManagerMediation& ads = Make(0);
    manager_->Dispose();
    // Disposal comes before frame 1, in which the SDK reports. Had that report started the step,
    // frames 2 to 5 would have counted 1.0 s, so a gate at exactly 0 shows that it did not.
    Step(5);
    EXPECT_TRUE(log_.Contains("[Norvask] Vorrell inited")) << "the handler stays registered";
    EXPECT_EQ(ads.lastRewardShowTime(), 0.0f);
}

TEST_F(AdsManagerMediationTest, TheAppKeyReachesTheSdkAndNoLog) {
    settings_->userCoffeeTimeInter = true;
    // A later run with no cooldown shows an interstitial on the first load. With the rewarded
    // video and the interstitial requested below, the logs have entries from three routes to be
    // searched.
    AdsManagerMediation& ads = Make(0, false);
    Step(5);  // the game-start interstitial has come and gone
    ads.ShowRewarded("reward_before_farm", Recorder());
    Step(5);
    ads.ShowInterstitial("interstitial_win");
    Step(5);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_TRUE(answers_[0].paid);
    // A key that never reached the SDK would be missing from the logs as well. This check, and the
    // one for a file that is not empty, keep the searches from passing without having proved
    // anything.
    ASSERT_TRUE(sdk_->IsInitialized()) << "the SDK got a key";
    EXPECT_EQ(AllLogText().find(kAppKey), std::string::npos);
    const std::string file = ReadFile(saveDir_ / AdsSdk::kLogFileName);
    EXPECT_FALSE(file.empty());
    EXPECT_EQ(file.find(kAppKey), std::string::npos);
    for (const auto& line : engine::sdk::SdkCallLog::ReadLines(saveDir_ / AdsSdk::kLogFileName))
        EXPECT_EQ(line.dump().find(kAppKey), std::string::npos);
}

TEST_F(AdsManagerMediationTest, InitSetsUpTheSdkAsThePresetAsks) {
    AdsSdkSettings preset;
    preset.interCd = 30;
    preset.appKey = kAppKey;
    preset.testMode = true;
    preset.debug = true;
    preset.showTestActvivity = true;
    sdk_ = std::make_unique<AdsSdk>(Engine(), config_);
    manager_ = std::make_shared<AdsManagerMediation>(settings_);
    // This overload takes the cooldown and the key from the preset. Test mode, log level and
    // cooldown are read back before a frame has run; the test screen and banner calls are counted
    // after frame 1, in which the SDK reports.
    manager_->Init(preset, true);
    EXPECT_TRUE(sdk_->testing());
    EXPECT_EQ(sdk_->logLevel(), engine::sdk::AdsLogLevel::Verbose);
    EXPECT_EQ(manager_->interCooldown(), 30.0f);
    EXPECT_EQ(manager_->lastRewardShowTime(), 0.0f);
    Step();
    EXPECT_TRUE(log_.Contains("[Norvask] Vorrell inited"));
    EXPECT_EQ(sdk_->log().CountCalls("showTestScreen"), 1u);
    EXPECT_EQ(sdk_->log().CountCalls("showBannerBottom"), 1u);
    manager_->HideBanner();
    EXPECT_FALSE(sdk_->bannerVisible());
}

}  // namespace
