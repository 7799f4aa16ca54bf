/*
 * Turns plain callbacks into subscriptions on the current engine's frame scheduler and hands back
 * the subscription's handle. Most helpers pass the callback through Run, which drops the tick
 * value; StartUpdate reads that value to filter repeated ticks. The input helper leaves the
 * scheduler aside and builds a stream over an action's own event.
 */
#include "game/core/ReactiveExtensions.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"

namespace {

engine::FrameScheduler& Scheduler() { return engine::Engine::Current().scheduler(); }

// Calling an empty std::function throws, so the test inside the wrapper is what lets a stream run
// with no action.
std::function<void(const int64_t&)> Run(std::function<void()> action) {
    return [action = std::move(action)](const int64_t&) {
        if (action) action();
    };
}

}  // namespace

engine::DisposablePtr ReactiveExtensions::DelayedCall(float delaySec, std::function<void()> action) {
    if (delaySec <= 0.0f) {
        if (action) action();
        return nullptr;
    }
    // The scheduler's timer is one-shot: its first tick is its only one.
    return Scheduler().Timer(delaySec).Subscribe(Run(std::move(action)));
}

engine::DisposablePtr ReactiveExtensions::RepeatableDelayedCall(float delaySec, std::function<void()> action) {
    if (delaySec <= 0.0f) {
        if (action) action();
        return nullptr;
    }
    return Scheduler().Interval(delaySec).Subscribe(Run(std::move(action)));
}

engine::DisposablePtr ReactiveExtensions::StartUpdate(std::function<void()> onIteration) {
    // The tick carries the engine's frame count.
    auto lastFrame = std::make_shared<int64_t>(-1);
    // Copies of this callback share one lastFrame through the pointer. Starting at -1 lets frame 0
    // through; ticks 7, 7, 8 run the action twice.
    return Scheduler().EveryUpdate().Subscribe([action = std::move(onIteration), lastFrame](const int64_t& frame) {
        if (frame == *lastFrame) return;
        *lastFrame = frame;
        if (action) action();
    });
}

engine::DisposablePtr ReactiveExtensions::StartLateUpdate(std::function<void()> onIteration) {
    return Scheduler().EveryLateUpdate().Subscribe(Run(std::move(onIteration)));
}

engine::DisposablePtr ReactiveExtensions::StartFixedUpdate(std::function<void()> onIteration) {
    return Scheduler().EveryFixedUpdate().Subscribe(Run(std::move(onIteration)));
}

engine::Observable<engine::CallbackContext> InputActionExtensions::OnPerformedAsObservable(engine::InputAction& action) {
    engine::InputAction* source = &action;
    return engine::Observable<engine::CallbackContext>(
        [source, alive = action.aliveToken()](
            engine::Observable<engine::CallbackContext>::Observer observer) -> engine::DisposablePtr {
            // The token is tested before source is dereferenced, since the raw pointer does not
            // keep the action alive.
            if (alive.expired()) return engine::EmptyDisposable();
            return source->performed.Add(std::move(observer));
        });
}
