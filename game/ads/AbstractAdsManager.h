#pragma once

// The ads service the rest of the game sees: show a rewarded ad under a tag and hear whether it paid,
// show an interstitial for a context. The base does nothing; AdsManagerMediation is the one in use.
//
// Placement names live here, and only here. The mediation SDK receives none of them: a rewarded tag
// only reaches the log, and every interstitial request goes through the same gate whatever its name.

#include <functional>
#include <memory>
#include <string>

#include "game/core/BaseDisposable.h"
#include "game/presets/AdsSettings.h"

namespace AdPlacements {
// Interstitials.
inline constexpr const char* kInterstitialWin = "interstitial_win";     // win window hides
inline constexpr const char* kLoseLevelInter = "lose level inter";      // lose window hides
inline constexpr const char* kCoffeeTime = "coffee_time";               // after a long stretch of touch
inline constexpr const char* kInterOnGameStart = "inter_on_game_start";  // first load of a later run
// Rewarded.
inline constexpr const char* kWinDoubleReward = "win_double_reward";
inline constexpr const char* kLoseDoubleReward = "lose_double_reward";
inline constexpr const char* kRewardBeforeFarm = "reward_before_farm";
inline constexpr const char* kFreeSoft200 = "free_soft_200";
inline constexpr const char* kReviveHero = "revive_hero";
}  // namespace AdPlacements

class AbstractAdsManager : public BaseDisposable {
public:
    // None reads as the preset's defaults.
    explicit AbstractAdsManager(std::shared_ptr<const AdsSettings> adsSettings);

    // onSuccess hears once per request whether the ad paid.
    virtual void ShowRewarded(const std::string& rewardTag, std::function<void(bool)> onSuccess);
    virtual void ShowInterstitial(const std::string& context);

    // A finger is down (began, moved or stationary); lifted and cancelled ones do not count.
    bool IsUserActiveMobile() const;
    // Any key held, the mouse moving, or any touch.
    bool IsUserActivePC() const;

    const AdsSettings& adsSettings() const { return *_adsSettings; }

protected:
    std::shared_ptr<const AdsSettings> _adsSettings;
};
