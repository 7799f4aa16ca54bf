#pragma once
// The sniper level's shot counter, "4/5": it counts the magazine signal's notifications rather than
// reading their values. The first value sets the magazine; each later notification is one shot, and a
// notification equal to the magazine refills it.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

namespace engine {
class Text;
}

class AmmoUI : public BaseMonobehaviour {
public:
    engine::Ref<engine::Text> _ammoTMP;

    // SetMaxAmmo with the signal's current value, then Shoot and Reload on every later notification.
    void Init(std::shared_ptr<ReactiveEvent<int>> onAmmoChanged);
    void SetMaxAmmo(int maxAmmo);
    // One shot, whatever the value: the count drops by one while above 0.
    void Shoot(int ammo);
    // A value equal to the magazine refills it.
    void Reload(int ammo);
    void Dispose();

    int currentAmmo() const { return _currentAmmo; }
    int maxAmmo() const { return _maxAmmo; }

    void OnDestroy() override;

private:
    void Show();

    std::shared_ptr<ReactiveEvent<int>> _onAmmoChanged;
    std::vector<engine::DisposablePtr> _disposables;
    int _maxAmmo = 10;
    int _currentAmmo = 0;
};
