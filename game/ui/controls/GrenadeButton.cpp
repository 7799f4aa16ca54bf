/*
 * Forwards touchability to the referenced button and raises the use signal, each only when its
 * target is set.
 */
#include "game/ui/controls/GrenadeButton.h"

#include "game/ui/controls/BasicButton.h"

void GrenadeButton::Init(std::shared_ptr<ReactiveEvent<bool>> /*onUseGrenade*/,
                         std::shared_ptr<ReactiveEvent<bool>> /*grenadeCanInput*/) {}

void GrenadeButton::OffButton(bool value) {
    // Passed on uninverted: true enables touches.
    if (BasicButton* button = _button.get()) button->Touchable(value);
}

void GrenadeButton::UseGrenade() {
    if (_onUseGrenade) _onUseGrenade->Notify(true);
}
