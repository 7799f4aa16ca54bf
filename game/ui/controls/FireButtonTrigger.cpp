/*
 * Raises fire on a press and leaves its end to polling: the pointer handlers record the held state
 * and the press time, and CheckRelease reads both.
 */
#include "game/ui/controls/FireButtonTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/core/ReactiveExtensions.h"

void FireButtonTrigger::SetLink(std::shared_ptr<ReactiveEvent<bool>> onPress) {
    _isTouchMode = false;
    _onPress = std::move(onPress);
    if (!gameObject().engine().device().isMobilePlatform) return;
    _disposables->Add(ReactiveExtensions::StartUpdate([this] { CheckRelease(); }));
}

void FireButtonTrigger::CheckRelease() {
    const float elapsed = GameTime() - _lastClickTime;
    // Both conditions must have passed, so even a very short tap keeps firing until the threshold
    // is over. Each new press restarts the time, so quick taps can run together without a false
    // between them.
    if (elapsed <= ClickThreshold || _isPressed) return;
    Raise(false);
    engine::Log::Info("[Input] MOBILE off fire after time: {}", elapsed);
}

void FireButtonTrigger::OnPointerDown(engine::PointerEventData&) {
    if (_isTouchMode) return;
    _isPressed = true;
    _lastClickTime = GameTime();
    Raise(true);
    engine::Log::Info("[Input] MOBILE fire btn pressed");
    engine::Log::Info("[Input] MOBILE on fire");
}

void FireButtonTrigger::OnPointerUp(engine::PointerEventData&) {
    if (_isTouchMode) return;
    _isPressed = false;
    engine::Log::Info("[Input] MOBILE fire btn released");
}
