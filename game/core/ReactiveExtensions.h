#pragma once

// Frame and timer callbacks for plain objects, which the engine does not call each frame. Every
// operation returns a handle for the caller to register with its owner (AddDispose); disposing it
// stops the callback at once, not even later in the same frame. Timers run on scaled game time, so
// they stand still while the time scale is 0, and fire in the first frame in which their delay has
// passed. An absent action is accepted: the timer or stream runs and calls nothing.

#include <functional>

#include "engine/input/InputAction.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"

class ReactiveExtensions {
public:
    ReactiveExtensions() = delete;

    // Once, delaySec from now. With delaySec <= 0 the action runs inside this call and the result is
    // nullptr (AddDispose ignores it).
    static engine::DisposablePtr DelayedCall(float delaySec, std::function<void()> action);
    // Every delaySec, the first time delaySec from now. With delaySec <= 0 the action runs once, inside
    // this call, never again, and the result is nullptr.
    static engine::DisposablePtr RepeatableDelayedCall(float delaySec, std::function<void()> action);
    // Once in each frame from the next frame pass on; never inside this call, never twice in a frame.
    static engine::DisposablePtr StartUpdate(std::function<void()> onIteration);
    // Each late-frame pass, after all frame callbacks of that frame.
    static engine::DisposablePtr StartLateUpdate(std::function<void()> onIteration);
    // Each physics step: none, one or several per frame, as the physics clock requires.
    static engine::DisposablePtr StartFixedUpdate(std::function<void()> onIteration);
};

class InputActionExtensions {
public:
    InputActionExtensions() = delete;

    // The action's performed notices as a stream. Each subscription adds one handler to `performed`;
    // disposing it removes exactly that handler. The action must outlive the stream's subscribers'
    // subscribe calls (disposing a handle after the action is gone is harmless).
    static engine::Observable<engine::CallbackContext> OnPerformedAsObservable(engine::InputAction& action);
};
