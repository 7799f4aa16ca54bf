/*
 * Runs rewarded, interstitial and banner ads through the current ads SDK. Init registers the
 * handlers and starts the SDK, whose initialisation answer starts the per-frame Update. The
 * handlers that end a rewarded video only set flags and the clock; Update turns the flags into
 * game callbacks. Requests that cannot start a video are answered from a separate queue with its
 * own step, which works even if the SDK never comes up. Closing an ad sets the shared cooldown
 * clock back to 0, and interstitials wait on that clock.
 */
#include "game/ads/AdsManagerMediation.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"
#include "engine/sdk/AdsSdk.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ReactiveExtensions.h"

namespace {

using engine::Log;
using engine::sdk::AdsSdk;

constexpr int kAllAdTypes = engine::sdk::kAdInterstitial | engine::sdk::kAdBanner | engine::sdk::kAdRewardedVideo;

const char* BoolText(bool b) { return b ? "True" : "False"; }

// The SDK keeps its handlers after the manager is gone: each checks the token first.
template <class F>
auto Guard(const std::shared_ptr<bool>& alive, F f) {
    // Only a weak copy of the token is captured, so a handler stored in the SDK does not itself
    // keep the token alive. The check has to come before f, which may hold a dangling pointer to
    // the manager by then.
    return [token = std::weak_ptr<bool>(alive), f = std::move(f)](auto&&... args) {
        if (token.expired()) return;
        f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

AdsManagerMediation::AdsManagerMediation(std::shared_ptr<const AdsSettings> adsSettings)
    : AbstractAdsManager(std::move(adsSettings)), _showInterWhenLoadInterAd(std::make_shared<ReactiveEvent<>>()) {}

void AdsManagerMediation::Init(float interCd, const std::string& appKey, bool testMod, bool debug,
                               bool showTestActivity, bool firstStart) {
    _showTestActivity = showTestActivity;
    // The cooldown this object held before: 0 on a new one.
    _lastRewardShowTime = _interCooldown;
    // With interCd 30 on a new object the clock starts at 0, so interstitials are refused until
    // Update has counted 30 seconds. Without an SDK, _sdkInited stays false and every show request
    // is refused.
    _interCooldown = interCd;

    AdsSdk* sdk = AdsSdk::TryCurrent();
    if (!sdk) {
        Log::Warning("[Norvask] no ads SDK in this build: ads stay off");
    } else {
        sdk->SetInitializationListener(Guard(_alive, [this](const std::vector<std::string>&) { OnInitializationFinished(); }));
        sdk->SetTesting(testMod);
        sdk->SetLogLevel(debug ? engine::sdk::AdsLogLevel::Verbose : engine::sdk::AdsLogLevel::None);
        sdk->SetSmartBanners(false);
        sdk->SetAutoCache(engine::sdk::kAdInterstitial, true);
        sdk->SetAutoCache(engine::sdk::kAdRewardedVideo, true);
        RegisterHandlers();
    }

    if (!firstStart)
        AddDispose(_showInterWhenLoadInterAd->SubscribeOnceWithSkip(
            Guard(_alive, [this] { ShowInterstitial(AdPlacements::kInterOnGameStart); })));

    // Comes last so that the listener, the ad handlers and the load subscription are in place for
    // anything the SDK reports straight away.
    if (sdk) sdk->Initialize(appKey, kAllAdTypes);
}

void AdsManagerMediation::Init(const AdsSdkSettings& settings, bool firstStart) {
    Init(settings.interCd, settings.appKey, settings.testMode, settings.debug, settings.showTestActvivity, firstStart);
}

// Needs a current SDK, since the pointer is used unchecked; Init calls this only after finding
// one.
void AdsManagerMediation::RegisterHandlers() {
    AdsSdk* sdk = AdsSdk::TryCurrent();
    engine::sdk::InterstitialCallbacks inter;
    inter.onLoaded = Guard(_alive, [this] { OnInterstitialLoaded(); });
    inter.onFailedToLoad = Guard(_alive, [] { Log::Info("[Norvask] Interstitial failed to load"); });
    inter.onShowFailed = Guard(_alive, [] { Log::Info("[Norvask] Interstitial show failed"); });
    inter.onShown = Guard(_alive, [] { Log::Info("[Norvask] Interstitial shown"); });
    inter.onClosed = Guard(_alive, [this] { OnInterstitialClosed(); });
    inter.onClicked = Guard(_alive, [] { Log::Info("[Norvask] Interstitial clicked"); });
    inter.onExpired = Guard(_alive, [] { Log::Info("[Norvask] Interstitial expired"); });
    sdk->SetInterstitialCallbacks(std::move(inter));

    engine::sdk::RewardedVideoCallbacks rewarded;
    rewarded.onLoaded = Guard(_alive, [this](bool isPrecache) { OnRewardedVideoLoaded(isPrecache); });
    rewarded.onFailedToLoad =
        Guard(_alive, [] { Log::Info("[Norvask] [Callback] OnRewardedVideoFailedToLoad(): "); });
    rewarded.onShowFailed = Guard(_alive, [this] { OnRewardedVideoShowFailed(); });
    rewarded.onShown = Guard(_alive, [] { Log::Info("[Norvask] [Callback] OnRewardedVideoShown()"); });
    rewarded.onClosed = Guard(_alive, [this](bool finished) { OnRewardedVideoClosed(finished); });
    rewarded.onFinished = Guard(_alive, [this] { OnRewardedVideoFinished(); });
    rewarded.onClicked = Guard(_alive, [] { Log::Info("[Norvask] [Callback] OnRewardedVideoClicked()"); });
    rewarded.onExpired = Guard(_alive, [] { Log::Info("[Norvask] [Callback] OnRewardedVideoExpired()"); });
    sdk->SetRewardedVideoCallbacks(std::move(rewarded));

    engine::sdk::BannerCallbacks banner;
    banner.onLoaded = Guard(_alive, [] { Log::Info("[Norvask] Banner loaded"); });
    banner.onFailedToLoad = Guard(_alive, [] { Log::Info("[Norvask] Banner failed to load"); });
    banner.onShowFailed = Guard(_alive, [] { Log::Info("[Norvask] Banner show failed"); });
    banner.onShown = Guard(_alive, [this] { OnBannerShown(); });
    banner.onClicked = Guard(_alive, [] { Log::Info("[Norvask] Banner clicked"); });
    banner.onExpired = Guard(_alive, [] { Log::Info("[Norvask] Banner expired"); });
    sdk->SetBannerCallbacks(std::move(banner));

    // Revenue reports are dropped; the lambda captures nothing, so it needs no Guard.
    sdk->SetAdRevenueCallback([](const engine::sdk::AdRevenue&) {});
}

void AdsManagerMediation::OnInitializationFinished() {
    Log::Info("[Norvask] Vorrell inited");
    _sdkInited = true;
    AdsSdk* sdk = AdsSdk::TryCurrent();
    if (sdk && _showTestActivity) sdk->ShowTestScreen();
    if (sdk) sdk->ShowBannerBottom();
    // Disposed before the SDK answered: nothing would end the step any more.
    if (isDisposed()) return;
    // The cooldown clock and the coffee timer advance only in this step, so time spent waiting for
    // the SDK does not count towards either.
    AddDispose(ReactiveExtensions::StartUpdate(Guard(_alive, [this] { Update(); })));
}

// Advances the clock, then delivers what the SDK handlers flagged: the close first, then the paid
// answer, then the unpaid one. If both answers are flagged in one frame, the paid one takes the
// callback first.
void AdsManagerMediation::Update() {
    const float dt = engine::Engine::Current().time().deltaTime();
    _lastRewardShowTime += dt;

    // Each flag is cleared before its callback runs, so a callback that throws is not called again
    // for the same event on the next frame.
    if (_adClosed) {
        _adClosed = false;
        if (OnAdClosed) OnAdClosed();
    }
    if (_rewardedShown) {
        _rewardedShown = false;
        // One answer per request: the callback is used up.
        if (auto callBack = std::exchange(_rewardedFinished, nullptr)) callBack(true);
    }
    if (_rewardedUnpaid) {
        _rewardedUnpaid = false;
        if (auto callBack = std::exchange(_rewardedFinished, nullptr)) callBack(false);
    }

    // What follows runs only with this setting on, so work needed on every frame belongs above
    // this line.
    if (!_adsSettings->userCoffeeTimeInter) return;
    // Measures one unbroken stretch of touch: a single frame without a finger down returns it to
    // 0, however long the stretch was.
    _currentCoffeeTime = IsUserActiveMobile() ? _currentCoffeeTime + dt : 0.0f;
    if (_currentCoffeeTime >= _adsSettings->coffeeTime && CanShowAds()) {
        Log::Info("[Norvask] inter show by coffee time");
        ShowInterstitial(AdPlacements::kCoffeeTime);
        // Starts over even if ShowInter refused the request, so the next try needs another full
        // stretch of touch.
        _currentCoffeeTime = 0;
    }
}

void AdsManagerMediation::ShowInterstitial(const std::string&) { ShowInter(); }

bool AdsManagerMediation::ShowInter() {
    // The gate opens when the clock reaches the cooldown: with 30, a clock of 29.9 is refused and
    // 30 passes. Rewarded videos restart this clock too.
    if (_interCooldown > _lastRewardShowTime) return false;
    if (!_sdkInited) {
        Log::Info("[Norvask] Vorrell SDK not inited!");
        return false;
    }
    AdsSdk* sdk = AdsSdk::TryCurrent();
    if (sdk && sdk->IsInterstitialLoaded()) return sdk->ShowInterstitial();
    Log::Info("[Norvask] interstitial unavailable!");
    return false;
}

void AdsManagerMediation::ShowRewarded(const std::string& rewardTag, std::function<void(bool)> onSuccess) {
    ShowRewarded(std::move(onSuccess), rewardTag);
}

// Returns true only if a video started. The callback is not run inside this call: a started video
// answers through Update, a refused request through AnswerLater, so the caller can finish its own
// work first.
bool AdsManagerMediation::ShowRewarded(std::function<void(bool)> callBack, const std::string& placement) {
    if (!_sdkInited) {
        Log::Info("[Norvask] sdk is not inited!");
        AnswerLater(std::move(callBack), false);
        return false;
    }
    _currentRewardedPlacement = placement;
    AdsSdk* sdk = AdsSdk::TryCurrent();
    if (!sdk || !sdk->IsRewardedVideoLoaded()) {
        Log::Info("[Norvask] Rewarded unavailable!");
        AnswerLater(std::move(callBack), false);
        return false;
    }
    // The SDK can still refuse (another ad on screen): that too is an answer.
    if (!sdk->ShowRewardedVideo()) {
        AnswerLater(std::move(callBack), false);
        return false;
    }
    // A request still waiting for its video is answered before it is replaced.
    if (auto earlier = std::exchange(_rewardedFinished, std::move(callBack))) AnswerLater(std::move(earlier), false);
    if (OnRewardedAdUnavailable) OnRewardedAdUnavailable();
    Log::Info("[Norvask] Ad rewarded started.");
    return true;
}

void AdsManagerMediation::HideBanner() {
    if (AdsSdk* sdk = AdsSdk::TryCurrent()) sdk->HideBannerBottom();
}

void AdsManagerMediation::OnInterstitialLoaded() {
    Log::Info("[Norvask] Interstitial loaded");
    _showInterWhenLoadInterAd->Notify();
}

// The cooldown counts from the moment the ad closes, not from when it was shown.
void AdsManagerMediation::OnInterstitialClosed() {
    Log::Info("[Norvask] Interstitial closed");
    _lastRewardShowTime = 0;
}

void AdsManagerMediation::OnRewardedVideoLoaded(bool isPrecache) {
    Log::Info(fmt::format("[Norvask] [Callback] OnRewardedVideoLoaded(bool isPrecache:{0})", BoolText(isPrecache)));
    if (OnNewRewardedLoaded) OnNewRewardedLoaded();
}

// Leaves the clock alone, so a failed show does not restart the interstitial cooldown.
void AdsManagerMediation::OnRewardedVideoShowFailed() {
    Log::Info("[Norvask] [Callback] OnRewardedVideoShowFailed()");
    _rewardedUnpaid = true;
}

// A close with finished true leaves the answer to OnRewardedVideoFinished, so the two handlers may
// come in either order.
void AdsManagerMediation::OnRewardedVideoClosed(bool finished) {
    Log::Info(fmt::format("[Norvask] [Callback] OnRewardedVideoClosed(bool finished:{0})", BoolText(finished)));
    _lastRewardShowTime = 0;
    _adClosed = true;
    // A finished video pays through the finished callback; a skipped one answers false.
    if (!finished) _rewardedUnpaid = true;
}

void AdsManagerMediation::OnRewardedVideoFinished() {
    Log::Info("[Norvask] [Callback] OnRewardedVideoFinished called from: " + _currentRewardedPlacement);
    _lastRewardShowTime = 0;
    _rewardedShown = true;
}

void AdsManagerMediation::OnBannerShown() {
    Log::Info("[Norvask] Banner shown");
    CleanEventSystems();
}

// Looks through the active and the persistent scene, and destroys each active object holding an
// EventSystem unless it is named MainEventSystem. The name alone decides, so renaming that object
// would get it destroyed when a banner is shown.
void AdsManagerMediation::CleanEventSystems() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    std::vector<engine::GameObject*> found;
    for (engine::Scene* scene : {&engine->scenes().GetActiveScene(), &engine->scenes().persistentScene()})
        for (const auto& object : scene->objects())
            if (object && !object->IsDestroyed() && object->activeInHierarchy() &&
                object->GetComponent<engine::EventSystem>())
                found.push_back(object.get());
    // Destruction waits until both scenes have been walked, so the object lists are not being
    // iterated while it happens.
    for (engine::GameObject* object : found) {
        if (object->name() == "MainEventSystem") {
            Log::Info("[EventSystemCleaner] Keeping EventSystem: " + object->name());
            continue;
        }
        Log::Warning("[EventSystemCleaner] Destroying extra EventSystem: " + object->name());
        engine::Destroy(object);
    }
}

void AdsManagerMediation::AnswerLater(std::function<void(bool)> callBack, bool value) {
    // An empty callback needs no answer, and after disposal no new step may be started.
    if (!callBack || isDisposed()) return;
    // Due on the frame after this one, whichever phase of this one asked.
    const int64_t due = engine::Engine::Current().time().frameCount() + 1;
    // A request made on frame 100 is due on 101, so a flush later in frame 100 leaves it in the
    // queue.
    _pendingAnswers.push_back({due, [callBack = std::move(callBack), value] { callBack(value); }});
    // The queue has its own step because Update does not run before the SDK is initialised, and
    // requests refused for that reason still need an answer.
    if (!_answerPump) _answerPump = ReactiveExtensions::StartUpdate(Guard(_alive, [this] { FlushAnswers(); }));
}

void AdsManagerMediation::FlushAnswers() {
    const int64_t frame = engine::Engine::Current().time().frameCount();
    // Due answers are moved out before any runs, because an answer may request another ad and so
    // add to _pendingAnswers.
    std::vector<std::function<void()>> due;
    std::erase_if(_pendingAnswers, [&](PendingAnswer& a) {
        if (a.due > frame) return false;
        due.push_back(std::move(a.answer));
        return true;
    });
    // Ends the step once nothing waits. This happens before the answers run, so one that queues a
    // new request finds _answerPump null and starts a fresh step.
    if (_pendingAnswers.empty() && _answerPump) std::exchange(_answerPump, nullptr)->Dispose();
    for (auto& answer : due) engine::Guarded("AdsManagerMediation rewarded answer", answer);
}

// Answers still queued are discarded without being called.
void AdsManagerMediation::OnDispose() {
    if (_answerPump) std::exchange(_answerPump, nullptr)->Dispose();
    _pendingAnswers.clear();
}
