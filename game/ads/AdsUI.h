#pragma once

// Keeps the ads service the container hands it, for interface pieces that want it later.

#include <memory>

#include "engine/core/Component.h"
#include "game/ads/AbstractAdsManager.h"

class AdsUI : public engine::Component {
public:
    void Construct(std::shared_ptr<AbstractAdsManager> adsManager) { _adsManager = std::move(adsManager); }
    const std::shared_ptr<AbstractAdsManager>& adsManager() const { return _adsManager; }

private:
    std::shared_ptr<AbstractAdsManager> _adsManager;
};
