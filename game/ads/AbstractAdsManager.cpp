/*
 * Polls the current engine's input for signs of a user, and supplies ad calls that do nothing for
 * a derived manager to override.
 */
#include "game/ads/AbstractAdsManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

// A null pointer becomes default-built settings, so adsSettings() can dereference without a check.
AbstractAdsManager::AbstractAdsManager(std::shared_ptr<const AdsSettings> adsSettings)
    : _adsSettings(adsSettings ? std::move(adsSettings) : std::make_shared<const AdsSettings>()) {}

// An override has to answer the callback; here it is dropped uncalled.
void AbstractAdsManager::ShowRewarded(const std::string&, std::function<void(bool)>) {}

void AbstractAdsManager::ShowInterstitial(const std::string&) {}

bool AbstractAdsManager::IsUserActiveMobile() const {
    for (const engine::Touch& touch : engine::Engine::Current().input().touches())
        if (touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Moved ||
            touch.phase == engine::TouchPhase::Stationary)
            return true;
    return false;
}

bool AbstractAdsManager::IsUserActivePC() const {
    const engine::Input& input = engine::Engine::Current().input();
    return input.anyKey() || input.GetAxis("Mouse X") != 0.0f || input.GetAxis("Mouse Y") != 0.0f ||
           input.touchCount() > 0;
}
