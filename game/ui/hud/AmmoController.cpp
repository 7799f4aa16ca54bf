/*
 * Feeds a magazine signal into a text label. Init stores the maximum before subscribing, because
 * the subscription replays the current value straight into UpdateAmmo, which prints both.
 */
#include "game/ui/hud/AmmoController.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"

void AmmoView::SetAmmoText(std::string text) {
    if (engine::Text* label = ammoText.get()) label->SetText(std::move(text));
}

void AmmoController::Init(std::shared_ptr<ReactiveEvent<int>> onAmmoChanged, int maxAmmo) {
    _onAmmoChanged = std::move(onAmmoChanged);
    _maxAmmo = maxAmmo;
    // One subscription at a time, released with the widget (the signal is the weapon's).
    if (!_subscription) _subscription = DisposeOnDestroy(std::make_shared<engine::SerialDisposable>());
    // Cleared before the null check, so passing no signal also stops updates from the earlier one.
    _subscription->Set(nullptr);
    if (!_onAmmoChanged) return;
    _subscription->Set(_onAmmoChanged->Subscribe([this](const int& ammo) { UpdateAmmo(ammo); }));
}

void AmmoController::UpdateAmmo(int ammo) {
    if (AmmoView* view = ammoView.get()) view->SetAmmoText(fmt::format("{} / {}", ammo, _maxAmmo));
}
