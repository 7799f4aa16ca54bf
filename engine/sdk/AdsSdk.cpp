/*
 * Plays the part of an ad SDK with a small state machine per ad type: a slot goes from empty to
 * loading to loaded, and a full-screen show empties it again. Setters and calls are logged first
 * and then change state, while loads, shows and their callbacks run as lambdas on the shared
 * callback queue. StartLoad and FinishLoad form the loading half, the Show methods and AfterShow
 * the display half, and Deliver passes results to the game's handlers. Initialize has to succeed
 * before StartLoad or a show does anything, and showing_ keeps interstitials and rewarded videos
 * from overlapping.
 */
#include "engine/sdk/AdsSdk.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/log/Log.h"

namespace engine::sdk {

namespace {

// Lists the known bits of a mask in this fixed order, whatever order the caller combined them in:
// mask 5 (1 + 4) gives ["interstitial", "rewarded_video"]. Unknown bits are dropped and 0 gives an
// empty array.
Json TypesJson(int mask) {
    Json out = Json::array();
    for (int t : {kAdInterstitial, kAdBanner, kAdRewardedVideo})
        if (mask & t) out.push_back(std::string(AdTypeName(t)));
    return out;
}

std::string_view LogLevelText(AdsLogLevel level) {
    switch (level) {
        case AdsLogLevel::None: return "none";
        case AdsLogLevel::Debug: return "debug";
        case AdsLogLevel::Verbose: return "verbose";
    }
    // Reached when an integer outside the enumerators was cast to AdsLogLevel.
    return "?";
}

}  // namespace

// Expects exactly one bit. A combined mask such as 3 matches no case and gives "unknown", as does
// 0, which Deliver passes on for a revenue callback raised by hand.
std::string_view AdTypeName(int adType) {
    switch (adType) {
        case kAdInterstitial: return "interstitial";
        case kAdBanner: return "banner";
        case kAdRewardedVideo: return "rewarded_video";
        default: return "unknown";
    }
}

// These texts are what the call log records, so changing one changes the log. The Rewarded
// enumerators are written as "rewardedVideo...". With no default case, a compiler that checks
// switches can point out an enumerator added without a name.
std::string_view AdsCallbackName(AdsCallback callback) {
    switch (callback) {
        case AdsCallback::InterstitialLoaded: return "interstitialLoaded";
        case AdsCallback::InterstitialFailedToLoad: return "interstitialFailedToLoad";
        case AdsCallback::InterstitialShown: return "interstitialShown";
        case AdsCallback::InterstitialShowFailed: return "interstitialShowFailed";
        case AdsCallback::InterstitialClosed: return "interstitialClosed";
        case AdsCallback::InterstitialClicked: return "interstitialClicked";
        case AdsCallback::InterstitialExpired: return "interstitialExpired";
        case AdsCallback::RewardedLoaded: return "rewardedVideoLoaded";
        case AdsCallback::RewardedFailedToLoad: return "rewardedVideoFailedToLoad";
        case AdsCallback::RewardedShown: return "rewardedVideoShown";
        case AdsCallback::RewardedShowFailed: return "rewardedVideoShowFailed";
        case AdsCallback::RewardedClosed: return "rewardedVideoClosed";
        case AdsCallback::RewardedFinished: return "rewardedVideoFinished";
        case AdsCallback::RewardedClicked: return "rewardedVideoClicked";
        case AdsCallback::RewardedExpired: return "rewardedVideoExpired";
        case AdsCallback::BannerLoaded: return "bannerLoaded";
        case AdsCallback::BannerFailedToLoad: return "bannerFailedToLoad";
        case AdsCallback::BannerShown: return "bannerShown";
        case AdsCallback::BannerShowFailed: return "bannerShowFailed";
        case AdsCallback::BannerClicked: return "bannerClicked";
        case AdsCallback::BannerExpired: return "bannerExpired";
        case AdsCallback::AdRevenueReceived: return "adRevenueReceived";
    }
    return "unknown";
}

AdsSdk::AdsSdk(Engine& engine, AdsSdkConfig config) : AdsSdk(engine, config, engine.prefs().folder()) {}

// The log and the queue keep hold of the engine's clock, and the queue subscribes to its
// scheduler, so the engine must outlive this object.
AdsSdk::AdsSdk(Engine& engine, AdsSdkConfig config, std::optional<std::filesystem::path> logFolder)
    : config_(config),
      log_("ads", std::move(logFolder), kLogFileName, &engine.time()),
      queue_(engine.scheduler(), engine.time(), "ads SDK callback") {
    LiveInstances<AdsSdk>::Add(this);
}

// Removal is by pointer, so instances may be destroyed in any order; if this one was current, the
// newest of those left takes over.
AdsSdk::~AdsSdk() { LiveInstances<AdsSdk>::Remove(this); }

void AdsSdk::SetInitializationListener(std::function<void(const std::vector<std::string>&)> listener) {
    // Logged before the move, because a moved-from listener could no longer tell whether one was
    // set.
    log_.Call("setInitializationListener", {{"set", static_cast<bool>(listener)}});
    initListener_ = std::move(listener);
}

void AdsSdk::SetTesting(bool testing) {
    log_.Call("setTesting", {{"testing", testing}});
    testing_ = testing;
}

void AdsSdk::SetLogLevel(AdsLogLevel level) {
    log_.Call("setLogLevel", {{"level", std::string(LogLevelText(level))}});
    logLevel_ = level;
}

void AdsSdk::SetSmartBanners(bool enabled) {
    log_.Call("setSmartBanners", {{"enabled", enabled}});
    smartBanners_ = enabled;
}

// Stores the flag per type and, once initialised, starts loads right away. Before that the flag
// just waits for the initialisation callback to read it. Switching it off does not cancel a load
// under way, but stops the reload after the next show or failure.
void AdsSdk::SetAutoCache(int adTypes, bool enabled) {
    log_.Call("setAutoCache", {{"adTypes", TypesJson(adTypes)}, {"enabled", enabled}});
    for (int t : {kAdInterstitial, kAdRewardedVideo, kAdBanner})
        if (adTypes & t) SlotOf(t).autoCache = enabled;
    if (!enabled || !initialized_) return;
    // Banners are left out: they load through Cache or ShowBannerBottom.
    for (int t : {kAdInterstitial, kAdRewardedVideo})
        if (adTypes & t) StartLoad(t);
}

void AdsSdk::SetInterstitialCallbacks(InterstitialCallbacks callbacks) {
    log_.Call("setInterstitialCallbacks");
    interstitialCallbacks_ = std::move(callbacks);
}

void AdsSdk::SetRewardedVideoCallbacks(RewardedVideoCallbacks callbacks) {
    log_.Call("setRewardedVideoCallbacks");
    rewardedCallbacks_ = std::move(callbacks);
}

void AdsSdk::SetBannerCallbacks(BannerCallbacks callbacks) {
    log_.Call("setBannerCallbacks");
    bannerCallbacks_ = std::move(callbacks);
}

void AdsSdk::SetAdRevenueCallback(std::function<void(const AdRevenue&)> callback) {
    log_.Call("setAdRevenueCallback");
    revenueCallback_ = std::move(callback);
}

void AdsSdk::Initialize(std::string_view appKey, int adTypes) {
    // Whether a key came, never the key.
    const bool keyGiven = !appKey.empty();
    log_.Call("initialize", {{"appKeyGiven", keyGiven}, {"adTypes", TypesJson(adTypes)}, {"repeated", initializeAsked_}});
    // Checked after logging, so a repeat still shows in the log with "repeated" true. The first
    // call's adTypes and key result stand, even when that initialisation failed.
    if (initializeAsked_) return;
    initializeAsked_ = true;
    adTypes_ = adTypes;
    if (!config_.initializes) return;
    // Captures the bool and not appKey, which is a view whose text may be gone by the time this
    // runs.
    queue_.Post(config_.initLatencyFrames, [this, keyGiven] {
        std::vector<std::string> errors;
        if (!keyGiven) errors.emplace_back("the app key is empty");
        // Set before the listener runs, so the listener can already call Cache or SetAutoCache. A
        // load it starts there is not doubled by the loop below, since StartLoad skips a slot that
        // is loading.
        initialized_ = errors.empty();
        log_.Callback("initializationFinished", {{"errors", errors}});
        if (initListener_) initListener_(errors);
        if (!initialized_) return;
        for (int t : {kAdInterstitial, kAdRewardedVideo})
            if (SlotOf(t).autoCache) StartLoad(t);
    });
}

void AdsSdk::Cache(int adType) {
    log_.Call("cache", {{"adTypes", TypesJson(adType)}});
    for (int t : {kAdInterstitial, kAdRewardedVideo, kAdBanner})
        if (adType & t) StartLoad(t);
}

// Takes a single bit, which is why callers holding a mask loop over the types. Anything that is
// neither interstitial nor rewarded, a combined mask included, lands on the banner slot.
AdsSdk::Slot& AdsSdk::SlotOf(int adType) {
    if (adType == kAdInterstitial) return interstitial_;
    if (adType == kAdRewardedVideo) return rewarded_;
    return banner_;
}

// The one gate for loads, so callers need no checks of their own. The type must be among those
// given to Initialize: with adTypes_ 5, a banner (2) gives 5 & 2 = 0 and nothing starts. Asking
// again while loading or loaded does nothing, so a slot has at most one load pending from here.
void AdsSdk::StartLoad(int adType) {
    if (!initialized_ || !(adTypes_ & adType)) return;
    Slot& slot = SlotOf(adType);
    if (slot.loaded || slot.loading) return;
    slot.loading = true;
    const int frames = adType == kAdInterstitial   ? config_.interstitialLoadFrames
                       : adType == kAdRewardedVideo ? config_.rewardedLoadFrames
                                                    : config_.bannerLoadFrames;
    queue_.Post(frames, [this, adType] { FinishLoad(adType); });
}

// Ends a load with the outcome configured at this moment, not when the load began, so a test can
// change it in between.
void AdsSdk::FinishLoad(int adType) {
    Slot& slot = SlotOf(adType);
    // Cleared before any handler runs, so a handler for the failure can call Cache and start a new
    // load.
    slot.loading = false;
    const AdLoad outcome = adType == kAdInterstitial   ? config_.interstitialLoad
                           : adType == kAdRewardedVideo ? config_.rewardedLoad
                                                        : config_.bannerLoad;
    if (outcome == AdLoad::Loads) {
        // Set before the callback, so the game may show the ad from inside its loaded handler.
        slot.loaded = true;
        if (adType == kAdInterstitial) Deliver(AdsCallback::InterstitialLoaded, false);
        if (adType == kAdRewardedVideo) Deliver(AdsCallback::RewardedLoaded, false);
        if (adType == kAdBanner) {
            Deliver(AdsCallback::BannerLoaded, false);
            // Completes a ShowBannerBottom made before the banner was ready: loaded, shown and
            // revenue then follow in the same frame. A banner hidden meanwhile reports just the
            // load.
            if (bannerVisible_) {
                Deliver(config_.bannerShowFails ? AdsCallback::BannerShowFailed : AdsCallback::BannerShown, false);
                if (!config_.bannerShowFails) Revenue(kAdBanner);
            }
        }
        return;
    }
    if (adType == kAdInterstitial) Deliver(AdsCallback::InterstitialFailedToLoad, false);
    if (adType == kAdRewardedVideo) Deliver(AdsCallback::RewardedFailedToLoad, false);
    if (adType == kAdBanner) Deliver(AdsCallback::BannerFailedToLoad, false);
    const bool wanted = adType == kAdBanner ? bannerVisible_ : slot.autoCache;
    // With 60 load frames and retryFrames 30, a load begun at frame 0 fails at 60, starts again at
    // 90 and ends at 150. StartLoad repeats its checks then, so a retry is harmless if the slot
    // was filled or began loading meanwhile.
    if (wanted && config_.retryFrames > 0) queue_.Post(config_.retryFrames, [this, adType] { StartLoad(adType); });
}

// Runs after the closed or show-failed callback, so showing_ is still set inside that handler and
// a full-screen show asked for there is refused. The reload begins in the same frame.
void AdsSdk::AfterShow(int adType) {
    showing_ = 0;
    if (SlotOf(adType).autoCache) StartLoad(adType);
}

// The checks run in order and the first that fails is the logged reason. On success the ad is used
// up and the screen taken at once, so a second show in the same frame is refused although nothing
// has been reported yet.
bool AdsSdk::ShowInterstitial() {
    const char* result = !initialized_                ? "not initialized"
                         : !interstitial_.loaded      ? "not loaded"
                         : showing_ != 0              ? "another ad is on screen"
                                                      : "started";
    log_.Call("showInterstitial", {{"result", result}});
    // Compared as string_view because == on two const char* would compare addresses.
    if (std::string_view(result) != "started") return false;
    interstitial_.loaded = false;
    showing_ = kAdInterstitial;
    queue_.Post(1, [this] {
        if (config_.interstitialShow == InterstitialShow::ShowFails) {
            Deliver(AdsCallback::InterstitialShowFailed, false);
            AfterShow(kAdInterstitial);
            return;
        }
        Deliver(AdsCallback::InterstitialShown, false);
        Revenue(kAdInterstitial);
        // Posted from inside the shown callback, so the time counts from there: a call in frame 10
        // with adFrames 1 is shown in 11 and closed in 12. Post raises adFrames 0 to 1, which
        // gives the same.
        queue_.Post(config_.adFrames, [this] {
            Deliver(AdsCallback::InterstitialClosed, false);
            AfterShow(kAdInterstitial);
        });
    });
    return true;
}

// Works as ShowInterstitial does, with the same showing_ lock, and adds the question of whether
// the viewer earned the reward.
bool AdsSdk::ShowRewardedVideo() {
    const char* result = !initialized_           ? "not initialized"
                         : !rewarded_.loaded     ? "not loaded"
                         : showing_ != 0         ? "another ad is on screen"
                                                 : "started";
    log_.Call("showRewardedVideo", {{"result", result}});
    if (std::string_view(result) != "started") return false;
    rewarded_.loaded = false;
    showing_ = kAdRewardedVideo;
    queue_.Post(1, [this] {
        // Copied when the ad appears, so a configuration change while it is on screen does not
        // alter how it ends.
        const RewardedShow outcome = config_.rewardedShow;
        if (outcome == RewardedShow::ShowFails) {
            Deliver(AdsCallback::RewardedShowFailed, false);
            AfterShow(kAdRewardedVideo);
            return;
        }
        Deliver(AdsCallback::RewardedShown, false);
        Revenue(kAdRewardedVideo);
        queue_.Post(config_.adFrames, [this, outcome] {
            const bool finished = outcome == RewardedShow::Completes;
            // Finished comes before closed, and closed repeats the result as its flag. A skipped
            // ad sends closed(false) alone, yet its revenue was already reported when it appeared.
            if (finished) Deliver(AdsCallback::RewardedFinished, false);
            Deliver(AdsCallback::RewardedClosed, finished);
            AfterShow(kAdRewardedVideo);
        });
    });
    return true;
}

// Does not look at showing_, so a banner can be shown beside a full-screen ad. True means the
// request was accepted; the outcome comes by callback.
bool AdsSdk::ShowBannerBottom() {
    const char* result = !initialized_ || !(adTypes_ & kAdBanner) ? "not initialized" : "started";
    log_.Call("showBannerBottom", {{"result", result}});
    if (std::string_view(result) != "started") return false;
    bannerVisible_ = true;
    // Not loaded yet: FinishLoad will see bannerVisible_ and report the show. If a load is already
    // running, StartLoad does nothing and that load serves this request.
    if (!banner_.loaded) {
        StartLoad(kAdBanner);
        return true;
    }
    queue_.Post(1, [this] {
        // HideBannerBottom may have been called since the post, in which case no show is reported.
        if (!bannerVisible_) return;
        Deliver(config_.bannerShowFails ? AdsCallback::BannerShowFailed : AdsCallback::BannerShown, false);
        if (!config_.bannerShowFails) Revenue(kAdBanner);
    });
    return true;
}

// The banner stays loaded, so the next ShowBannerBottom needs no new load. A load that fails while
// hidden is not retried.
void AdsSdk::HideBannerBottom() {
    log_.Call("hideBannerBottom");
    bannerVisible_ = false;
}

void AdsSdk::ShowTestScreen() { log_.Call("showTestScreen"); }

void AdsSdk::LogEvent(std::string_view name, const EventParams* params, int serviceMask) {
    Json args = Json::object();
    args["name"] = std::string(name);
    // Parsing with exceptions off, so malformed text does not throw into the game. Null params are
    // logged as JSON null.
    args["params"] = params ? Json::parse(params->ToJson(), nullptr, false) : Json();
    args["services"] = serviceMask;
    log_.Call("logEvent", std::move(args));
}

// The log entry and the handler lookup happen at delivery, not here. The flag matters for
// RewardedLoaded and RewardedClosed; the other callbacks ignore it.
void AdsSdk::Raise(AdsCallback callback, bool flag, int latencyFrames) {
    queue_.Post(latencyFrames, [this, callback, flag] { Deliver(callback, flag); });
}

// Bypasses StartLoad, so it works before initialisation and for types not given to Initialize,
// though the Show methods still refuse until initialised. Pass one bit. As the slot fills at once,
// a show can begin before the loaded callback arrives.
void AdsSdk::MakeLoaded(int adType, int latencyFrames) {
    SlotOf(adType).loaded = true;
    const AdsCallback callback = adType == kAdInterstitial   ? AdsCallback::InterstitialLoaded
                                 : adType == kAdRewardedVideo ? AdsCallback::RewardedLoaded
                                                              : AdsCallback::BannerLoaded;
    Raise(callback, false, latencyFrames);
}

void AdsSdk::Revenue(int adType) {
    AdRevenue revenue{adType, "stand-in", config_.revenuePerAd, "USD"};
    log_.Callback(AdsCallbackName(AdsCallback::AdRevenueReceived),
                  {{"adType", std::string(AdTypeName(adType))}, {"revenue", revenue.revenue}});
    // Guarded because the shows call this before posting the close: an exception from the handler
    // would skip that post and leave showing_ set, blocking later full-screen ads.
    if (revenueCallback_) Guarded("ads SDK callback", [&] { revenueCallback_(revenue); });
}

void AdsSdk::Deliver(AdsCallback callback, bool flag) {
    Json args = Json::object();
    if (callback == AdsCallback::RewardedLoaded) args["isPrecache"] = flag;
    if (callback == AdsCallback::RewardedClosed) args["finished"] = flag;
    // Revenue writes its own log entry and calls its own handler, so returning here avoids logging
    // the callback twice. Type 0 means no particular ad.
    if (callback == AdsCallback::AdRevenueReceived) {
        Revenue(0);
        return;
    }
    // Logged before the handler runs, so the record exists even if the handler throws.
    log_.Callback(AdsCallbackName(callback), std::move(args));
    // One failing handler must not swallow the callbacks posted with it (finished, then closed).
    Guarded("ads SDK callback", [&] { Dispatch(callback, flag); });
}

// Picks the handler registered at delivery time, so one replaced after the post is the one called.
// Unset handlers are skipped, since calling an empty std::function throws.
void AdsSdk::Dispatch(AdsCallback callback, bool flag) {
    auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    const InterstitialCallbacks& i = interstitialCallbacks_;
    const RewardedVideoCallbacks& r = rewardedCallbacks_;
    const BannerCallbacks& b = bannerCallbacks_;
    switch (callback) {
        case AdsCallback::InterstitialLoaded: return call(i.onLoaded);
        case AdsCallback::InterstitialFailedToLoad: return call(i.onFailedToLoad);
        case AdsCallback::InterstitialShown: return call(i.onShown);
        case AdsCallback::InterstitialShowFailed: return call(i.onShowFailed);
        case AdsCallback::InterstitialClosed: return call(i.onClosed);
        case AdsCallback::InterstitialClicked: return call(i.onClicked);
        case AdsCallback::InterstitialExpired: return call(i.onExpired);
        case AdsCallback::RewardedLoaded:
            if (r.onLoaded) r.onLoaded(flag);
            return;
        case AdsCallback::RewardedFailedToLoad: return call(r.onFailedToLoad);
        case AdsCallback::RewardedShown: return call(r.onShown);
        case AdsCallback::RewardedShowFailed: return call(r.onShowFailed);
        case AdsCallback::RewardedClosed:
            if (r.onClosed) r.onClosed(flag);
            return;
        case AdsCallback::RewardedFinished: return call(r.onFinished);
        case AdsCallback::RewardedClicked: return call(r.onClicked);
        case AdsCallback::RewardedExpired: return call(r.onExpired);
        case AdsCallback::BannerLoaded: return call(b.onLoaded);
        case AdsCallback::BannerFailedToLoad: return call(b.onFailedToLoad);
        case AdsCallback::BannerShown: return call(b.onShown);
        case AdsCallback::BannerShowFailed: return call(b.onShowFailed);
        case AdsCallback::BannerClicked: return call(b.onClicked);
        case AdsCallback::BannerExpired: return call(b.onExpired);
        // Deliver sends revenue elsewhere before getting here; the case keeps the switch complete.
        case AdsCallback::AdRevenueReceived: return;
    }
}

}  // namespace engine::sdk
