/*
 * Derives a shot count from a signal's notifications and keeps it, with the magazine size, in its
 * own fields. After the first value, Shoot and Reload both handle every notification.
 */
#include "game/ui/hud/AmmoUI.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"

void AmmoUI::Init(std::shared_ptr<ReactiveEvent<int>> onAmmoChanged) {
    _onAmmoChanged = std::move(onAmmoChanged);
    if (!_onAmmoChanged) return;
    // The signal is the level's and may outlive the counter: the handles go with it too.
    _disposables.push_back(DisposeOnDestroy(_onAmmoChanged->SubscribeOnce([this](const int& v) { SetMaxAmmo(v); })));
    // Shoot is subscribed ahead of Reload because the order matters on a refill: with a magazine
    // of 5, taking one off and then refilling ends at 5, while the reverse would end at 4.
    _disposables.push_back(DisposeOnDestroy(_onAmmoChanged->SubscribeWithSkip([this](const int& v) { Shoot(v); })));
    _disposables.push_back(DisposeOnDestroy(_onAmmoChanged->SubscribeWithSkip([this](const int& v) { Reload(v); })));
}

void AmmoUI::SetMaxAmmo(int maxAmmo) {
    _maxAmmo = maxAmmo;
    _currentAmmo = maxAmmo;
    Show();
}

void AmmoUI::Shoot(int) {
    if (_currentAmmo > 0) --_currentAmmo;
    Show();
}

void AmmoUI::Reload(int ammo) {
    if (ammo == _maxAmmo) _currentAmmo = ammo;
    Show();
}

void AmmoUI::Dispose() {
    // Moved out first, so a repeated or nested Dispose finds an empty list.
    auto disposables = std::move(_disposables);
    _disposables.clear();
    for (const auto& d : disposables)
        if (d) d->Dispose();
}

void AmmoUI::OnDestroy() {
    Dispose();
    BaseMonobehaviour::OnDestroy();
}

void AmmoUI::Show() {
    if (engine::Text* label = _ammoTMP.get()) label->SetText(fmt::format("{0}/{1}", _currentAmmo, _maxAmmo));
}
