#pragma once
// The ammunition counter of the campaign, boss and test-range HUDs: "12 / 30", following the
// weapon's magazine signal.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

namespace engine {
class Text;
}

class AmmoView : public BaseMonobehaviour {
public:
    engine::Ref<engine::Text> ammoText;

    void SetAmmoText(std::string text);
};

class AmmoController : public BaseMonobehaviour {
public:
    engine::Ref<AmmoView> ammoView;

    // Shows the signal's current value at once, then every notification, against maxAmmo. A later
    // Init follows only the new signal: the earlier subscription is disposed.
    void Init(std::shared_ptr<ReactiveEvent<int>> onAmmoChanged, int maxAmmo);
    void UpdateAmmo(int ammo);

    int maxAmmo() const { return _maxAmmo; }

private:
    std::shared_ptr<ReactiveEvent<int>> _onAmmoChanged;
    std::shared_ptr<engine::SerialDisposable> _subscription;
    int _maxAmmo = 0;
};
