#pragma once

// Mouse and keyboard for a level: turns the actions of the map "Player" into the level's signals
// (fire, reload, grenade aim, medkit, tab, escape) and gates fire and reload on what the player
// model, the weapon and the level report.
//
// Fire follows a release rule: the fire signal stays true for at least 0.5 s of game time after an
// accepted press, and once that time has passed and the button is up it receives false on every
// frame. Once the level has ended (win, loss or its end signal) fire and reload are refused for good;
// grenade aim, medkit, tab and escape still work.
//
// On a mobile platform the object is made all the same but listens to no action and runs no frame
// check; the on-screen controls raise the signals there.
//
// Each level creates one when it loads its player and disposes it with the level. Disposal removes
// every callback and subscription and disposes the input map; an object dropped without Dispose
// disposes itself, so no signal or frame callback is left pointing at it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseDisposable.h"
#include "game/core/ReactiveEvent.h"
#include "game/shooter/PlayerInputActions.h"

class InputHandler : public BaseDisposable {
public:
    // The level's signals. A missing one is skipped: not listened to, or not raised.
    struct Ctx {
        std::shared_ptr<ReactiveEvent<bool>> onTouch;            // raised: the fire signal
        std::shared_ptr<ReactiveEvent<bool>> onCanFire;          // listened to, with its current value
        std::shared_ptr<ReactiveEvent<bool>> onCanGrenadeInput;  // listened to
        std::shared_ptr<ReactiveEvent<bool>> onGrenade;          // not used
        std::shared_ptr<ReactiveEvent<bool>> onAimGrenade;       // raised
        std::shared_ptr<ReactiveEvent<bool>> onReloading;        // listened to: the weapon is reloading
        std::shared_ptr<ReactiveEvent<>> onReload;               // raised
        std::shared_ptr<ReactiveEvent<>> onEndGame;              // listened to
        std::shared_ptr<ReactiveEvent<>> winLevel;               // listened to (the shared showWin)
        std::shared_ptr<ReactiveEvent<>> loseLevel;              // listened to (the shared showLose)
        engine::Ref<engine::Component> raycaster;                // the interface's raycaster; not used
        std::shared_ptr<ReactiveEvent<>> onMedKit;               // raised; the sniper level passes none
        std::shared_ptr<ReactiveEvent<>> onTab;                  // raised
        std::shared_ptr<ReactiveEvent<>> onEscape;               // raised
    };

    // Game seconds the fire signal stays true after an accepted press.
    static constexpr double kClickThreshold = 0.5;

    // Needs a running engine: subscribes to the signals, starts the frame check (not on a mobile
    // platform), and creates, enables and hooks its own input map.
    explicit InputHandler(Ctx ctx);

    // From then on fire and reload are refused, whatever the can-fire signal says later.
    void EndGame();
    // Ignored once the level has ended.
    void ToggleInput(bool value);
    // Ignored once the level has ended.
    void ToggleIsReloading(bool value);
    // Also after the end.
    void ToggleCanInputGrenade(bool value);

    // The frame check of the release rule.
    void UpdateFireInput();

    // Hooks the action callbacks (nothing on a mobile platform); a second call does not hook them
    // twice. UnsubscribeFromInput removes them.
    void SubscribeToInput();
    void UnsubscribeFromInput();

    bool canInput() const { return _canInput; }
    bool grenadeCanInput() const { return _grenadeCanInput; }
    bool isReloading() const { return _isReloading; }
    bool isEndGame() const { return _isEndGame; }
    bool pressedButton() const { return _pressedButton; }

protected:
    void OnDispose() override;

private:
    void OnFireStarted(const engine::CallbackContext& context);
    void OnFireCanceled(const engine::CallbackContext& context);
    void OnReload(const engine::CallbackContext& context);
    void OnAimGrenadeStarted(const engine::CallbackContext& context);
    void OnAimGrenadeCanceled(const engine::CallbackContext& context);
    void OnMedKit(const engine::CallbackContext& context);
    void OnTab(const engine::CallbackContext& context);
    void OnEscape(const engine::CallbackContext& context);

    Ctx _ctx;
    bool _canInput = true;
    bool _grenadeCanInput = true;
    bool _isReloading = false;
    bool _isEndGame = false;
    bool _pressedButton = false;
    // Game time of the last accepted press. Double, so the 0.5 s comparison is not shifted by float
    // rounding late in a long session.
    double _lastClickTime = 0.0;
    double _clickThreshold = kClickThreshold;
    // Kept until the object's memory goes: disposal may run inside one of its own callbacks.
    std::unique_ptr<PlayerInputActions> _inputActions;
    engine::DisposablePtr _onFireStarted;
    engine::DisposablePtr _onFireCanceled;
    engine::DisposablePtr _onReload;
    engine::DisposablePtr _onAimGrenadeStarted;
    engine::DisposablePtr _onAimGrenadeCanceled;
    engine::DisposablePtr _onMedKit;
    engine::DisposablePtr _onTab;
    engine::DisposablePtr _onEscape;
};
