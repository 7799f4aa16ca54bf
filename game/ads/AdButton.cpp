/*
 * Turns a click into OnAdClick and locks the button until OnFinishAds or OnAdClosed unlocks it.
 * Start has to find the button first; without one, no click is heard and the unlocking calls skip
 * it.
 */
#include "game/ads/AdButton.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

void AdButton::Start() {
    _buttonImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (!_button) {
        engine::Log::Error("[Ad button] Please add a Button component!");
        return;
    }
    // Removed in OnDestroy: the button may be destroyed after this component.
    _clickConnection = _button->onClick.Add([this] { OnClick(); });
}

void AdButton::OnDestroy() {
    if (_clickConnection) _clickConnection->Dispose();
    _clickConnection = nullptr;
}

void AdButton::OnClick() {
    if (!_inited || !_button || !_button->enabled() || !_button->interactable || !enabled()) return;
    _button->interactable = false;
    if (OnAdClick) OnAdClick();
}

// The button is unlocked whatever the id; only the hook's argument differs: with _id 0, an id of 3
// passes false.
void AdButton::OnFinishAds(int id) {
    if (_button) _button->interactable = true;
    if (OnFinishAd) OnFinishAd(id == _id);
}

void AdButton::OnAdClosed() {
    if (_button) _button->interactable = true;
}

void AdButton::ActivateButton() {
    if (_buttonImage) _buttonImage->color = _activeColor;
}

void AdButton::DeactivateButton() {
    if (_buttonImage) _buttonImage->color = _inactiveColor;
}
