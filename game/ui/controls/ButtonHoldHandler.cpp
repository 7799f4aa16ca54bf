/*
 * Turns the pointer-down and pointer-up events of a button into true and false on a shared signal.
 * Init first drops whatever an earlier Init attached, then stores the new signals, subscribes to
 * the end of the game and adds two trigger entries. Disposing takes both the subscription and the
 * entries away.
 */
#include "game/ui/controls/ButtonHoldHandler.h"

#include "engine/core/GameObject.h"

void ButtonHoldHandler::Init(engine::Ref<engine::Button> button, std::shared_ptr<ReactiveEvent<bool>> onReadyShoot,
                             std::shared_ptr<ReactiveEvent<bool>> onScope, std::shared_ptr<ReactiveEvent<>> endGame) {
    RemoveEntries();
    if (_subscription) _subscription->Dispose();
    _subscription = nullptr;

    _button = std::move(button);
    _onReadyShoot = std::move(onReadyShoot);
    _onScope = std::move(onScope);
    _endGame = std::move(endGame);
    if (_endGame) _subscription = AddDispose(_endGame->SubscribeWithSkip([this] { HideButton(); }));

    engine::Button* b = _button.get();
    // Without a button only the press and release entries are missing; the end-of-game
    // subscription made above still stands.
    if (!b) return;
    engine::EventTrigger* trigger = b->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = &b->gameObject().AddComponent<engine::EventTrigger>();
    _trigger = trigger;
    // The entries hold the signal weakly: the button outlives the level that owns it.
    const std::weak_ptr<ReactiveEvent<bool>> signal = _onReadyShoot;
    _downEntry = trigger->AddEntry(engine::EventTriggerType::PointerDown, [signal](engine::PointerEventData&) {
        if (auto s = signal.lock()) s->Notify(true);
    });
    _upEntry = trigger->AddEntry(engine::EventTriggerType::PointerUp, [signal](engine::PointerEventData&) {
        if (auto s = signal.lock()) s->Notify(false);
    });
}

// Does not check whether the button is held, so listeners can get a false with no true before it.
void ButtonHoldHandler::HideButton() {
    if (_onReadyShoot) _onReadyShoot->Notify(false);
}

// The ids mean something only to the trigger that issued them, so all three fields are cleared
// together and a second call finds no trigger.
void ButtonHoldHandler::RemoveEntries() {
    if (engine::EventTrigger* trigger = _trigger.get()) {
        trigger->RemoveEntry(_downEntry);
        trigger->RemoveEntry(_upEntry);
    }
    _trigger.reset();
    _downEntry = _upEntry = 0;
}

void ButtonHoldHandler::OnDispose() {
    if (_subscription) _subscription->Dispose();
    RemoveEntries();
}
