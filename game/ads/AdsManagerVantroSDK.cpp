/*
 * Passes ad requests to the platform services, looked up afresh on each call, and folds the three
 * callbacks of a rewarded ad into one answer. Interstitials need two flags up: the ads switch and
 * the cooldown flag, which a paid reward lowers and a delayed call raises again.
 */
#include "game/ads/AdsManagerVantroSDK.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/sdk/PlatformServices.h"
#include "game/core/ReactiveExtensions.h"

AdsManagerVantroSDK::AdsManagerVantroSDK(std::shared_ptr<const AdsSettings> adsSettings)
    : AbstractAdsManager(std::move(adsSettings)) {}

void AdsManagerVantroSDK::ShowRewarded(const std::string& rewardTag, std::function<void(bool)> onSuccess) {
    engine::sdk::PlatformServices* platform = engine::sdk::PlatformServices::TryCurrent();
    // A refusal is answered inside this call, so the caller must be ready for onSuccess before
    // ShowRewarded returns.
    if (!_isAdsActive || !platform) {
        if (onSuccess) onSuccess(false);
        return;
    }
    // The platform's callbacks can come after this manager is gone, and a success is followed by
    // a close: the shared state answers once and only while the manager lives.
    struct Request {
        std::function<void(bool)> onSuccess;
        bool answered = false;
        void Answer(bool paid) {
            if (answered) return;
            // Set before the call, so a callback that leads back here finds the request already
            // answered.
            answered = true;
            if (onSuccess) onSuccess(paid);
        }
    };
    auto request = std::make_shared<Request>(Request{std::move(onSuccess)});
    std::weak_ptr<bool> alive = _alive;
    platform->ShowRewarded(
        rewardTag,
        [this, alive, request] {
            if (alive.expired() || request->answered) return;
            // Starts ahead of the answer, so an interstitial requested from within onSuccess is
            // already refused.
            StartInterstitialCooldown();
            request->Answer(true);
        },
        [alive, request, rewardTag] {
            if (alive.expired()) return;
            engine::Log::Warning("[AdsManager] Rewarded '" + rewardTag + "' — реклама не готова");
            request->Answer(false);
        },
        [alive, request] {
            if (alive.expired()) return;
            // A close that comes first answers false, and a success after it neither pays nor
            // starts the cooldown.
            request->Answer(false);
        });
}

void AdsManagerVantroSDK::ShowInterstitial(const std::string&) {
    // A request during the cooldown is dropped, not queued for later.
    if (!_isAdsActive || !_canShowInterstitial) return;
    if (auto* platform = engine::sdk::PlatformServices::TryCurrent()) platform->ShowInterstitial([] {});
}

void AdsManagerVantroSDK::StartInterstitialCooldown() {
    // The pause runs from the latest reward: rewards at 0 s and 20 s reopen interstitials at 50 s,
    // because the first timer would otherwise reopen them at 30 s.
    if (_cooldownDisposable) _cooldownDisposable->Dispose();
    _canShowInterstitial = false;
    std::weak_ptr<bool> alive = _alive;
    _cooldownDisposable = ReactiveExtensions::DelayedCall(_interstitialCooldown.count(), [this, alive] {
        if (!alive.expired()) _canShowInterstitial = true;
    });
}

void AdsManagerVantroSDK::OnDispose() {
    // The field is emptied before the timer is disposed, so a second pass finds null and does
    // nothing.
    if (_cooldownDisposable) std::exchange(_cooldownDisposable, nullptr)->Dispose();
}
