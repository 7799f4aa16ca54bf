#pragma once
// Stand-in for the ads mediation SDK (the one the game's log lines call "Vorrell"). It offers the
// calls the game makes and the callbacks it listens to; what happens to each ad (loads or not, how
// many frames that takes, completes, is skipped or fails to show) is set by AdsSdkConfig, from a
// file or by a test. Every call and every callback goes to the "ads" call log (ads_sdk.jsonl next to
// the save). Callbacks arrive in the late-frame phase of a later frame, never inside the call.
//
// Game code reaches it through AdsSdk::TryCurrent(), as it would a static SDK; the app makes one
// after the engine (see SdkServices.h) and tests make their own.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/CallbackQueue.h"
#include "engine/sdk/EventParams.h"
#include "engine/sdk/SdkCallLog.h"

namespace engine {
class Engine;
}

namespace engine::sdk {

// Ad types, combined as a mask.
enum AdTypeMask : int {
    kAdInterstitial = 1 << 0,
    kAdBanner = 1 << 1,
    kAdRewardedVideo = 1 << 2,
};

enum class AdsLogLevel { None, Debug, Verbose };

enum class AdLoad { Loads, FailsToLoad };
enum class InterstitialShow { Completes, ShowFails };     // Completes: shown, then closed
enum class RewardedShow { Completes, Skipped, ShowFails };  // Completes: shown, finished, closed(true)

struct AdsSdkConfig {
    // false: the initialisation is never reported (an SDK that cannot reach its servers).
    bool initializes = true;
    int initLatencyFrames = 1;

    AdLoad interstitialLoad = AdLoad::Loads;
    int interstitialLoadFrames = 60;
    InterstitialShow interstitialShow = InterstitialShow::Completes;

    AdLoad rewardedLoad = AdLoad::Loads;
    int rewardedLoadFrames = 60;
    RewardedShow rewardedShow = RewardedShow::Completes;

    AdLoad bannerLoad = AdLoad::Loads;
    int bannerLoadFrames = 1;
    bool bannerShowFails = false;

    // Frames from "shown" to "finished" and "closed".
    int adFrames = 1;
    // With automatic caching, a failed load is tried again after this many frames; 0 never.
    int retryFrames = 0;
    // Reported through the revenue callback for each ad shown.
    double revenuePerAd = 0.0;
};

// Every callback, for tests that raise one on demand (Raise).
enum class AdsCallback {
    InterstitialLoaded, InterstitialFailedToLoad, InterstitialShown, InterstitialShowFailed,
    InterstitialClosed, InterstitialClicked, InterstitialExpired,
    RewardedLoaded, RewardedFailedToLoad, RewardedShown, RewardedShowFailed, RewardedClosed,
    RewardedFinished, RewardedClicked, RewardedExpired,
    BannerLoaded, BannerFailedToLoad, BannerShown, BannerShowFailed, BannerClicked, BannerExpired,
    AdRevenueReceived,
};

struct InterstitialCallbacks {
    std::function<void()> onLoaded;
    std::function<void()> onFailedToLoad;
    std::function<void()> onShown;
    std::function<void()> onShowFailed;
    std::function<void()> onClosed;
    std::function<void()> onClicked;
    std::function<void()> onExpired;
};

struct RewardedVideoCallbacks {
    std::function<void(bool isPrecache)> onLoaded;
    std::function<void()> onFailedToLoad;
    std::function<void()> onShown;
    std::function<void()> onShowFailed;
    std::function<void(bool finished)> onClosed;
    std::function<void()> onFinished;
    std::function<void()> onClicked;
    std::function<void()> onExpired;
};

struct BannerCallbacks {
    std::function<void()> onLoaded;
    std::function<void()> onFailedToLoad;
    std::function<void()> onShown;
    std::function<void()> onShowFailed;
    std::function<void()> onClicked;
    std::function<void()> onExpired;
};

struct AdRevenue {
    int adType = 0;  // one AdTypeMask bit
    std::string network;
    double revenue = 0.0;
    std::string currency;
};

class AdsSdk {
public:
    static constexpr const char* kLogFileName = "ads_sdk.jsonl";

    // Logs into the engine's preference folder (in memory only when the preferences are).
    explicit AdsSdk(Engine& engine, AdsSdkConfig config = {});
    AdsSdk(Engine& engine, AdsSdkConfig config, std::optional<std::filesystem::path> logFolder);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // The most recently created live one, or none.
    static AdsSdk* TryCurrent() { return LiveInstances<AdsSdk>::current(); }

    // --- What the game calls ---

    // Reported once, after the first Initialize; `errors` is empty on success.
    void SetInitializationListener(std::function<void(const std::vector<std::string>& errors)> listener);
    void SetTesting(bool testing);
    void SetLogLevel(AdsLogLevel level);
    void SetSmartBanners(bool enabled);
    // Interstitials and rewarded videos load themselves after initialisation and after each show.
    void SetAutoCache(int adTypes, bool enabled);
    void SetInterstitialCallbacks(InterstitialCallbacks callbacks);
    void SetRewardedVideoCallbacks(RewardedVideoCallbacks callbacks);
    void SetBannerCallbacks(BannerCallbacks callbacks);
    void SetAdRevenueCallback(std::function<void(const AdRevenue&)> callback);

    // The key is checked (not empty) and never recorded. A second call is recorded and ignored.
    void Initialize(std::string_view appKey, int adTypes);
    bool IsInitialized() const { return initialized_; }

    // Starts loading one type by hand (without automatic caching).
    void Cache(int adType);
    bool IsInterstitialLoaded() const { return interstitial_.loaded; }
    bool IsRewardedVideoLoaded() const { return rewarded_.loaded; }
    bool IsBannerLoaded() const { return banner_.loaded; }

    // True when the show begins (initialised, loaded, nothing else on screen).
    bool ShowInterstitial();
    bool ShowRewardedVideo();
    // The banner stays until hidden; one that is not loaded yet shows once it loads.
    bool ShowBannerBottom();
    void HideBannerBottom();
    bool bannerVisible() const { return bannerVisible_; }
    void ShowTestScreen();

    // The SDK's event log, forwarded to the attribution services in `serviceMask`.
    void LogEvent(std::string_view name, const EventParams* params, int serviceMask);

    // --- What tests and the configuration use ---

    AdsSdkConfig& config() { return config_; }
    const AdsSdkConfig& config() const { return config_; }
    const SdkCallLog& log() const { return log_; }
    bool testing() const { return testing_; }
    AdsLogLevel logLevel() const { return logLevel_; }
    // An ad (interstitial or rewarded) is on screen.
    bool showingAd() const { return showing_ != 0; }

    // Raises a callback in a later frame, as if the SDK had sent it, without changing its state
    // (clicks, expiries, stray callbacks). `flag` is the precache or finished flag.
    void Raise(AdsCallback callback, bool flag = false, int latencyFrames = 1);
    // Marks an ad loaded at once and reports it in a later frame.
    void MakeLoaded(int adType, int latencyFrames = 1);

private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
        bool autoCache = false;
    };

    Slot& SlotOf(int adType);
    void StartLoad(int adType);
    void FinishLoad(int adType);
    void AfterShow(int adType);
    void Deliver(AdsCallback callback, bool flag);
    void Dispatch(AdsCallback callback, bool flag);
    void Revenue(int adType);

    AdsSdkConfig config_;
    SdkCallLog log_;
    CallbackQueue queue_;

    std::function<void(const std::vector<std::string>&)> initListener_;
    InterstitialCallbacks interstitialCallbacks_;
    RewardedVideoCallbacks rewardedCallbacks_;
    BannerCallbacks bannerCallbacks_;
    std::function<void(const AdRevenue&)> revenueCallback_;

    bool initializeAsked_ = false;
    bool initialized_ = false;
    int adTypes_ = 0;
    bool testing_ = false;
    AdsLogLevel logLevel_ = AdsLogLevel::None;
    bool smartBanners_ = true;
    Slot interstitial_;
    Slot rewarded_;
    Slot banner_;
    bool bannerVisible_ = false;
    int showing_ = 0;  // the type on screen, 0 for none
};

std::string_view AdsCallbackName(AdsCallback callback);
std::string_view AdTypeName(int adType);

}  // namespace engine::sdk
