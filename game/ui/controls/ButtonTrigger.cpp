/*
 * Feeds one of two signals from a button. In touch mode the standard button's click listener
 * raises the plain signal and the pointer handlers return at once. In press mode the handlers
 * count taps and raise true or false, while CheckTimeout, run on every update, ends the series.
 * Both sides share the tap count, the latch and the time of the last press.
 */
#include "game/ui/controls/ButtonTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/core/ReactiveExtensions.h"

ButtonTrigger::ButtonTrigger() : _disposables(std::make_shared<engine::CompositeDisposable>()) {
    // Released with the component even when it never woke, so the per-frame checks never outlive it.
    DisposeOnDestroy(_disposables);
}

float ButtonTrigger::GameTime() const { return gameObject().engine().time().time(); }

engine::Button* ButtonTrigger::StandardButton() {
    if (!_button) _button = GetComponent<engine::Button>();
    return _button.get();
}

void ButtonTrigger::Raise(bool value) {
    if (_onPress) _onPress->Notify(value);
}

void ButtonTrigger::SetLink(std::shared_ptr<ReactiveEvent<>> reactEvent) {
    _isTouchMode = true;
    _reactEvent = std::move(reactEvent);
    engine::Button* button = StandardButton();
    if (!button) return;
    // The listener lives on the button, which may outlive this component.
    _clickListeners.push_back(button->onClick.Add([self = engine::Ref<ButtonTrigger>(this)] {
        if (ButtonTrigger* t = self.get()) t->OnTouch();
    }));
}

void ButtonTrigger::OnTouch() {
    if (_reactEvent) _reactEvent->Notify();
}

void ButtonTrigger::SetLink(std::shared_ptr<ReactiveEvent<bool>> onPress) {
    if (_isTouchMode) {
        engine::Log::Error("ButtonTrigger mode changed from touch to press");
        _isTouchMode = false;
    }
    _onPress = std::move(onPress);
    // The callback holds a bare this, so it has to sit in _disposables, which ends with the
    // component.
    _disposables->Add(ReactiveExtensions::StartUpdate([this] { CheckTimeout(); }));
}

// Example: a tap at 10.0 raises true, and its release false. A press at 10.3 is 0.3 after it, so
// the count reaches 2, the latch is set and true is raised; its release raises nothing, and the
// false comes after 10.8.
void ButtonTrigger::OnPointerDown(engine::PointerEventData&) {
    if (_isTouchMode) return;
    _isPressed = true;
    const float t = GameTime();
    if (t - _lastClickTime <= ClickThreshold) {
        _lastClickTime = t;
        ++_clickCount;
        if (_clickCount >= RequiredClicks && !_fireHeldSimulated) {
            _fireHeldSimulated = true;
            Raise(true);
            engine::Log::Info("Mobile: fire ON (held)");
        }
    } else {
        _clickCount = 1;
        _lastClickTime = t;
    }
    // Skipped once latched, so a double tap does not raise true twice and further quick taps only
    // extend the latch.
    if (!_fireHeldSimulated) {
        Raise(true);
        engine::Log::Info("Mobile: fire ON (single)");
    }
}

void ButtonTrigger::OnPointerUp(engine::PointerEventData&) {
    if (_isTouchMode) return;
    _isPressed = false;
    if (_fireHeldSimulated) return;
    Raise(false);
    engine::Log::Info("Mobile: fire OFF (release)");
}

void ButtonTrigger::CheckTimeout() {
    // The time runs from the press, not the release: a latched press held longer than the
    // threshold ends on the first check after the finger lifts.
    if (_isPressed || GameTime() - _lastClickTime <= ClickThreshold) return;
    // No latch and a count of 0 means the series has already ended; without this test false would
    // be raised every frame.
    if (!_fireHeldSimulated && _clickCount != 1) return;
    _fireHeldSimulated = false;
    _clickCount = 0;
    Raise(false);
    engine::Log::Info("Mobile: fire OFF (timeout)");
}

void ButtonTrigger::OnDestroy() {
    for (auto& listener : _clickListeners) listener->Dispose();
    _clickListeners.clear();
    _disposables->Dispose();
    BaseMonobehaviour::OnDestroy();
}
