/*
 * Ends the in-level walkthrough waits, either by a realtime delay, by polling once a frame, or by
 * a listener on an input action. All of these lead to LevelTutorial::Finish, which releases the
 * wait's input through OnFinished, runs the caller's callback and then completes the tutorial if
 * its class allows it.
 */
#include "game/tutorial/LevelTutorials.h"

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/tasks/Task.h"
#include "game/shooter/PlayerInputActions.h"

namespace {

// The waits hold the tutorial weakly: one that nobody keeps any more ends unseen.
engine::Task<> FinishAfterRealtime(std::weak_ptr<LevelTutorial> weak, float seconds) {
    co_await engine::DelayRealtime(seconds);
    if (auto tutorial = weak.lock()) tutorial->Finish();
}

engine::Task<> FinishWhen(std::weak_ptr<LevelTutorial> weak, std::function<bool(LevelTutorial&)> done) {
    while (true) {
        // The condition is tested before the first wait, so a press in the current frame already
        // counts.
        auto tutorial = weak.lock();
        if (!tutorial || tutorial->finished()) co_return;
        if (done(*tutorial)) {
            tutorial->Finish();
            co_return;
        }
        // Drops the strong reference before suspending; kept across the frame, it would hold the
        // tutorial alive for as long as the wait runs.
        tutorial.reset();
        co_await engine::NextFrame();
    }
}

}  // namespace

void LevelTutorial::Finish() {
    if (_finished) return;
    // Set before anything else runs, so a Finish called again from OnFinished or the callback
    // returns at once.
    _finished = true;
    OnFinished();
    // Moved out first, so the callback can safely replace onDone while it runs; the member is then
    // cleared, as a moved-from function has no defined content.
    auto done = std::move(onDone);
    onDone = nullptr;
    if (done) done();
    if (CompletesWhenFinished()) Complete();
}

void InputTutorial::WaitForTime(std::function<void()> callback, float seconds) {
    LevelTutorial::WaitForTime(std::move(callback), seconds);
    // The hint window is the walkthrough windows' to show.
    FinishAfterRealtime(WeakSelf(), seconds);
}

void SecondInputTutorial::WaitForClick(std::function<void()> callback, engine::Ref<BasicButton> button) {
    LevelTutorial::WaitForClick(std::move(callback), std::move(button));
    if (!_inputActions) {
        _inputActions = std::make_shared<PlayerInputActions>();
        _inputActions->Enable();
    }
    FinishWhen(WeakSelf(), [](LevelTutorial& self) {
        auto& actions = static_cast<SecondInputTutorial&>(self)._inputActions;
        return actions && actions->Player().Fire().WasPerformedThisFrame();
    });
}

void SecondInputTutorial::OnFinished() {
    if (_inputActions) _inputActions->Dispose();
    _inputActions.reset();
}

void SecondInputTutorial::OnDispose() {
    OnFinished();
    InputTutorial::OnDispose();
}

bool ItemControlTutorial::IsMobile() {
    auto* engine = engine::Engine::TryCurrent();
    return engine && engine->device().isMobilePlatform;
}

void ItemControlTutorial::ListenToControl() {
    // A repeated wait first drops the earlier listener and input actions, so one press is not
    // heard twice.
    StopListening();
    _inputActions = std::make_shared<PlayerInputActions>();
    _inputActions->Enable();
    auto actions = _inputActions->Player();
    engine::InputAction& action = IsGrenade() ? actions.AimGrenade() : actions.MedKit();
    _performed = action.performed.Add([weak = WeakSelf()](const engine::CallbackContext&) {
        if (auto self = weak.lock()) static_cast<ItemControlTutorial&>(*self).PressedBtn();
    });
}

void ItemControlTutorial::StopListening() {
    if (_performed) _performed->Dispose();
    _performed = nullptr;
    if (_inputActions) _inputActions->Dispose();
    _inputActions.reset();
    if (auto remove = std::move(_removeOnDown)) remove();
    _removeOnDown = nullptr;
}

void ItemControlTutorial::OnFinished() { StopListening(); }

void ItemControlTutorial::OnDispose() {
    StopListening();
    LevelTutorial::OnDispose();
}
