/*
 * Turns input action callbacks into level signals, filtered by a few flags that other signals keep
 * up to date. The constructor subscribes to those signals first, then starts the frame check and
 * hooks the actions. A press raises fire at once, but a release only clears _pressedButton:
 * UpdateFireInput is what later sends the false. The end of the level latches _isEndGame, after
 * which the fire and reload gates no longer change.
 */
#include "game/player/InputHandler.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "game/core/ReactiveExtensions.h"

namespace {

bool IsMobile() { return engine::Engine::Current().device().isMobilePlatform; }

double GameTime() { return engine::Engine::Current().time().frameTimeExact(); }

void Raise(const std::shared_ptr<ReactiveEvent<bool>>& signal, bool value) {
    if (signal) signal->Notify(value);
}

void Raise(const std::shared_ptr<ReactiveEvent<>>& signal) {
    if (signal) signal->Notify();
}

// Also clears the handle, so a second call finds it empty and does nothing.
void Drop(engine::DisposablePtr& connection) {
    if (connection) connection->Dispose();
    connection.reset();
}

}  // namespace

// The engine tracks every finger all the time, so there is no touch tracking to switch on here.
InputHandler::InputHandler(Ctx ctx) : _ctx(std::move(ctx)) {
    // The current value counts: a fresh can-fire signal holds false, so fire waits for the player
    // model to allow it.
    if (_ctx.onCanFire) AddDispose(_ctx.onCanFire->Subscribe([this](const bool& value) { ToggleInput(value); }));
    // From here on the subscriptions skip the value a signal already holds, so only later notices
    // change the flags.
    if (_ctx.onCanGrenadeInput)
        AddDispose(_ctx.onCanGrenadeInput->SubscribeWithSkip([this](const bool& value) { ToggleCanInputGrenade(value); }));
    for (const auto& end : {_ctx.loseLevel, _ctx.winLevel, _ctx.onEndGame})
        if (end) AddDispose(end->SubscribeWithSkip([this] { EndGame(); }));
    if (_ctx.onReloading)
        AddDispose(_ctx.onReloading->SubscribeWithSkip([this](const bool& value) { ToggleIsReloading(value); }));

    // On a mobile platform no action is hooked, so _pressedButton would stay false and this check
    // would keep sending false against the on-screen controls.
    if (!IsMobile()) AddDispose(ReactiveExtensions::StartUpdate([this] { UpdateFireInput(); }));

    // The map must exist before SubscribeToInput, which returns without hooking anything when it
    // is null.
    _inputActions = std::make_unique<PlayerInputActions>();
    _inputActions->Enable();
    SubscribeToInput();
}

void InputHandler::EndGame() {
    // A win, a loss and the end signal may all arrive; the first one closes input and the latch
    // makes the later ones change nothing.
    if (!_isEndGame) _canInput = false;
    _isEndGame = true;
}

void InputHandler::ToggleInput(bool value) {
    if (_isEndGame) return;
    _canInput = value;
}

void InputHandler::ToggleIsReloading(bool value) {
    if (_isEndGame) return;
    _isReloading = value;
}

void InputHandler::ToggleCanInputGrenade(bool value) { _grenadeCanInput = value; }

void InputHandler::UpdateFireInput() {
    // Repeats on every frame while the condition holds: listeners get false once per frame.
    if (GameTime() - _lastClickTime > _clickThreshold && !_pressedButton) Raise(_ctx.onTouch, false);
}

void InputHandler::SubscribeToInput() {
    if (IsMobile() || isDisposed() || !_inputActions) return;
    UnsubscribeFromInput();
    auto player = _inputActions->Player();
    using Context = const engine::CallbackContext&;
    _onFireStarted = player.Fire().started.Add([this](Context c) { OnFireStarted(c); });
    _onFireCanceled = player.Fire().canceled.Add([this](Context c) { OnFireCanceled(c); });
    _onReload = player.Reload().performed.Add([this](Context c) { OnReload(c); });
    _onAimGrenadeStarted = player.AimGrenade().started.Add([this](Context c) { OnAimGrenadeStarted(c); });
    _onAimGrenadeCanceled = player.AimGrenade().canceled.Add([this](Context c) { OnAimGrenadeCanceled(c); });
    _onMedKit = player.MedKit().performed.Add([this](Context c) { OnMedKit(c); });
    _onTab = player.Tab().performed.Add([this](Context c) { OnTab(c); });
    _onEscape = player.Escape().performed.Add([this](Context c) { OnEscape(c); });
}

void InputHandler::UnsubscribeFromInput() {
    Drop(_onFireStarted);
    Drop(_onFireCanceled);
    Drop(_onReload);
    Drop(_onAimGrenadeStarted);
    Drop(_onAimGrenadeCanceled);
    Drop(_onMedKit);
    Drop(_onTab);
    Drop(_onEscape);
}

void InputHandler::OnDispose() {
    // The callbacks go before the map is disabled, so nothing raised while it shuts down reaches
    // the handlers.
    UnsubscribeFromInput();
    if (_inputActions) {
        _inputActions->Disable();
        _inputActions->Dispose();
    }
}

void InputHandler::OnFireStarted(const engine::CallbackContext&) {
    // A refused press still holds the button for the release rule, but does not restart its clock.
    _pressedButton = true;
    if (!_canInput || _isReloading) return;
    Raise(_ctx.onTouch, true);
    _lastClickTime = GameTime();
}

void InputHandler::OnFireCanceled(const engine::CallbackContext&) { _pressedButton = false; }

void InputHandler::OnReload(const engine::CallbackContext&) {
    if (!_canInput || _isReloading) return;
    // Only asks for a reload; _isReloading changes when the weapon answers through onReloading.
    Raise(_ctx.onReload);
}

void InputHandler::OnAimGrenadeStarted(const engine::CallbackContext&) {
    if (!_grenadeCanInput || _isReloading) return;
    Raise(_ctx.onAimGrenade, true);
}

// Not gated, so an aim that has begun can still end if grenade input closes or a reload starts
// meanwhile.
void InputHandler::OnAimGrenadeCanceled(const engine::CallbackContext&) { Raise(_ctx.onAimGrenade, false); }

void InputHandler::OnMedKit(const engine::CallbackContext&) { Raise(_ctx.onMedKit); }

void InputHandler::OnTab(const engine::CallbackContext&) { Raise(_ctx.onTab); }

void InputHandler::OnEscape(const engine::CallbackContext&) { Raise(_ctx.onEscape); }
