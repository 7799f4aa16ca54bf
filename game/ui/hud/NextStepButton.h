#pragma once
// The campaign's "next" button: it sends the player on to the next waypoint, and takes a press only
// while the player stands at a waypoint.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

namespace engine {
class Button;
}

class NextStepButton : public BaseMonobehaviour {
public:
    engine::Ref<engine::Button> _button;

    // A click raises onGoNextPoint; later playerAtPoint values switch the button on and off. The
    // button starts non-interactable.
    void Init(std::shared_ptr<ReactiveEvent<>> onGoNextPoint, std::shared_ptr<ReactiveEvent<bool>> playerAtPoint);
    void NotifyEvent();
    void SwitchInteractive(bool value);

    // Drops the click listener and the subscriptions.
    void OnDisable() override;

private:
    void Release();

    std::shared_ptr<ReactiveEvent<>> _onGoNextPoint;
    std::shared_ptr<ReactiveEvent<bool>> _playerAtPoint;
    std::vector<engine::DisposablePtr> _disposables;
};
