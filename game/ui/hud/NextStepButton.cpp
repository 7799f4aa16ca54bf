/*
 * Turns button clicks into the go-to-next-point event and lets the player-at-point signal enable
 * the button, with Init collecting the handles of both listeners for OnDisable to release.
 */
#include "game/ui/hud/NextStepButton.h"

#include "engine/ui/Button.h"

void NextStepButton::Init(std::shared_ptr<ReactiveEvent<>> onGoNextPoint,
                          std::shared_ptr<ReactiveEvent<bool>> playerAtPoint) {
    _onGoNextPoint = std::move(onGoNextPoint);
    _playerAtPoint = std::move(playerAtPoint);
    engine::Button* button = _button.get();
    // Handles go with the widget as well, should it be destroyed without being disabled first.
    if (button) _disposables.push_back(DisposeOnDestroy(button->onClick.Add([this] { NotifyEvent(); })));
    if (_playerAtPoint)
        _disposables.push_back(
            DisposeOnDestroy(_playerAtPoint->SubscribeWithSkip([this](const bool& v) { SwitchInteractive(v); })));
    if (button) button->interactable = false;
}

void NextStepButton::NotifyEvent() {
    if (_onGoNextPoint) _onGoNextPoint->Notify();
}

void NextStepButton::SwitchInteractive(bool value) {
    if (engine::Button* button = _button.get()) button->interactable = value;
}

// Enabling the widget again does not bring the listeners back; Init has to be called again.
void NextStepButton::OnDisable() {
    Release();
    BaseMonobehaviour::OnDisable();
}

void NextStepButton::Release() {
    // The list is emptied before any handle is disposed, so a nested call finds nothing left to
    // release.
    auto disposables = std::move(_disposables);
    _disposables.clear();
    for (const auto& d : disposables)
        if (d) d->Dispose();
}
