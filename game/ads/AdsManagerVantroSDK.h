#pragma once

// An ads manager over the publishing platform's own ads. Nothing in the game creates it; it is kept
// ready for a build on that platform. A rewarded ad that paid starts a 30 s pause of interstitials.
// Each rewarded request is answered once: the platform reports a close after a success too, and
// that close is not a second answer.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/rx/Disposable.h"
#include "game/ads/AbstractAdsManager.h"

class AdsManagerVantroSDK : public AbstractAdsManager {
public:
    explicit AdsManagerVantroSDK(std::shared_ptr<const AdsSettings> adsSettings);

    void Init() {}

    void ShowRewarded(const std::string& rewardTag, std::function<void(bool)> onSuccess) override;
    void ShowInterstitial(const std::string& context) override;

    bool isAdsActive() const { return _isAdsActive; }
    void SetAdsActive(bool active) { _isAdsActive = active; }
    bool canShowInterstitial() const { return _canShowInterstitial; }

protected:
    void OnDispose() override;

private:
    void StartInterstitialCooldown();

    bool _isAdsActive = true;
    bool _canShowInterstitial = true;
    std::chrono::duration<float> _interstitialCooldown = std::chrono::seconds(30);
    engine::DisposablePtr _cooldownDisposable;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
