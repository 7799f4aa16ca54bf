#pragma once

// A button that asks for a rewarded ad. It listens to the button on its own object; a click counts
// only once the button is set up (_inited) and both it and the button are enabled, and then makes
// the button untouchable until the ad is over. Nothing in the game sets _inited yet, so today a
// click does nothing.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AbstractAdsManager.h"

class AdButton : public engine::Component {
public:
    std::string Placement = AdPlacements::kReviveHero;
    int _id = 0;
    engine::Color _activeColor = engine::Color::white;
    engine::Color _inactiveColor = engine::Color::gray;
    bool _inited = false;

    std::function<void(bool)> OnFinishAd;
    std::function<void()> OnAdClick;

    void Start() override;
    void OnDestroy() override;

    // Gives the button back; OnFinishAd hears whether the finished ad was this button's.
    void OnFinishAds(int id);
    void OnAdClosed();
    void SetPlacement(std::string placement) { Placement = std::move(placement); }
    void ActivateButton();
    void DeactivateButton();

    engine::Button* button() const { return _button.get(); }

private:
    void OnClick();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _buttonImage;
    engine::DisposablePtr _clickConnection;
};
