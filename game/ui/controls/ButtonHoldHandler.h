#pragma once
// Makes the sniper level's fire button raise the ready-to-shoot signal while it is held: true on
// the press, false on the release and when the game ends. The button persists across levels, so
// disposing the handler takes its press and release entries off the button again, and the entries
// never keep a finished level's signal alive.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "game/core/BaseDisposable.h"
#include "game/core/ReactiveEvent.h"

class ButtonHoldHandler : public BaseDisposable {
public:
    ButtonHoldHandler() = default;

    // Takes the button's event trigger, adding one when it has none. A second Init replaces the
    // first one's entries and subscription.
    void Init(engine::Ref<engine::Button> button, std::shared_ptr<ReactiveEvent<bool>> onReadyShoot,
              std::shared_ptr<ReactiveEvent<bool>> onScope, std::shared_ptr<ReactiveEvent<>> endGame);

    engine::Ref<engine::Button> _button;
    std::shared_ptr<ReactiveEvent<bool>> _onReadyShoot;
    std::shared_ptr<ReactiveEvent<bool>> _onScope;  // stored only
    std::shared_ptr<ReactiveEvent<>> _endGame;
    engine::DisposablePtr _subscription;

protected:
    void OnDispose() override;

private:
    void HideButton();
    void RemoveEntries();

    engine::Ref<engine::EventTrigger> _trigger;
    uint64_t _downEntry = 0;
    uint64_t _upEntry = 0;
};
