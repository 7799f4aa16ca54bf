#pragma once

// The ads manager in use, over the mediation SDK ("Vorrell" in the log lines): the bottom banner for
// the whole run, interstitials behind a cooldown gate, rewarded videos on request.
//
// The gate: a timer of scaled game time (so it stands still while the game is paused) that starts
// at SDK initialisation and goes back to 0 when any interstitial or rewarded ad closes and when a
// rewarded ad finishes. An interstitial may show once the timer has reached the cooldown. The
// coffee-time interstitial follows a stretch of uninterrupted touch; lifting the finger for one
// frame starts that count again.
//
// The SDK answers on a later frame (its callbacks set flags that the per-frame step consumes), so a
// reward is paid from the per-frame step, never from inside an SDK callback. Every rewarded request
// is answered exactly once: true when the video finished; false, on the next frame, when the request
// is refused (SDK not ready, no video loaded) or the video is skipped or fails to show, so a caller
// can give its button back.
//
// Memory safety: the SDK keeps the handlers after disposal; they hold a weak token and do nothing
// once the manager is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "game/ads/AbstractAdsManager.h"
#include "game/core/ReactiveEvent.h"
#include "game/presets/AdsSdkSettings.h"

class AdsManagerMediation : public AbstractAdsManager {
public:
    explicit AdsManagerMediation(std::shared_ptr<const AdsSettings> adsSettings);

    // Once, right after construction, with the AdsSdkSettings values and whether the preference
    // "first_start" read 1. The key goes to the SDK and nowhere else.
    void Init(float interCd, const std::string& appKey, bool testMod, bool debug, bool showTestActivity,
              bool firstStart);
    // The same with the preset's five values in their order.
    void Init(const AdsSdkSettings& settings, bool firstStart);

    void ShowRewarded(const std::string& rewardTag, std::function<void(bool)> onSuccess) override;
    void ShowInterstitial(const std::string& context) override;
    void HideBanner();

    bool SdkInited() const { return _sdkInited; }
    // The gate is open.
    bool CanShowAds() const { return _interCooldown <= _lastRewardShowTime; }

    // Nothing in the game sets these; tests do.
    std::function<void()> OnAdClosed;
    std::function<void()> OnRewardedAdUnavailable;
    std::function<void()> OnNewRewardedLoaded;

    // Read-only views for tests and the debug console.
    float interCooldown() const { return _interCooldown; }
    float lastRewardShowTime() const { return _lastRewardShowTime; }
    float currentCoffeeTime() const { return _currentCoffeeTime; }
    const std::string& currentRewardedPlacement() const { return _currentRewardedPlacement; }

protected:
    void OnDispose() override;

private:
    // Shown or not; the callers do not pass it on.
    bool ShowInter();
    bool ShowRewarded(std::function<void(bool)> callBack, const std::string& placement);
    void Update();

    // SDK handlers.
    void OnInitializationFinished();
    void OnInterstitialLoaded();
    void OnInterstitialClosed();
    void OnRewardedVideoLoaded(bool isPrecache);
    void OnRewardedVideoShowFailed();
    void OnRewardedVideoClosed(bool finished);
    void OnRewardedVideoFinished();
    void OnBannerShown();
    void RegisterHandlers();
    static void CleanEventSystems();

    // Answers a refused or unpaid request on the next frame.
    void AnswerLater(std::function<void(bool)> callBack, bool value);
    void FlushAnswers();

    float _interCooldown = 0;
    float _lastRewardShowTime = 0;
    float _currentCoffeeTime = 0;
    bool _sdkInited = false;
    std::string _currentRewardedPlacement;
    bool _showTestActivity = false;
    bool _rewardedShown = false;
    bool _adClosed = false;
    std::function<void(bool)> _rewardedFinished;
    std::shared_ptr<ReactiveEvent<>> _showInterWhenLoadInterAd;

    bool _rewardedUnpaid = false;  // skipped or failed to show: the request answers false
    struct PendingAnswer {
        int64_t due;  // frame count
        std::function<void()> answer;
    };
    std::vector<PendingAnswer> _pendingAnswers;
    engine::DisposablePtr _answerPump;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
