#pragma once

// A grenade button's reference to its button. Nothing wires it: the HUD grenade buttons work
// through ButtonTrigger. Init keeps neither signal, so UseGrenade raises nothing unless the use
// signal is set by hand.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

class BasicButton;

class GrenadeButton : public BaseMonobehaviour {
public:
    void Init(std::shared_ptr<ReactiveEvent<bool>> onUseGrenade, std::shared_ptr<ReactiveEvent<bool>> grenadeCanInput);
    // Sets whether the button takes touches.
    void OffButton(bool value);
    void UseGrenade();

    engine::Ref<BasicButton> _button;
    std::shared_ptr<ReactiveEvent<bool>> _onUseGrenade;
    std::shared_ptr<ReactiveEvent<bool>> _grenadeCanInput;
    std::vector<engine::DisposablePtr> _disposables;
};
