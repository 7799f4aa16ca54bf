#pragma once
// The in-level walkthroughs of the first campaign levels. The level manager asks for them and starts
// their waits; each wait ends as the player would end it (time passing, the fire control, the
// grenade or medkit control), runs the caller's callback once and, except the fire hint, completes
// the tutorial so its type is saved as passed. Their hint windows, the overlay and the finger come
// with the walkthrough windows; until then nothing is shown.
//
// Lifetime: nothing disposes a tutorial; its waits hold it weakly, so one dropped by everyone ends
// its wait unseen. Finish() ends a wait early, as the player would (tests use it).
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/tutorial/ITutorialManager.h"

class BasicButton;
class PlayerInputActions;

class LevelTutorial : public AbstractTutorial {
public:
    using AbstractTutorial::AbstractTutorial;

    // The callback runs once the player has watched for `seconds`.
    virtual void WaitForTime(std::function<void()> callback, float seconds) {
        waitingSeconds = seconds;
        onDone = std::move(callback);
    }
    // The callback runs once the player has pressed the control `button` stands for.
    virtual void WaitForClick(std::function<void()> callback, engine::Ref<BasicButton> button = {}) {
        waitingForClick = true;
        clickTarget = std::move(button);
        onDone = std::move(callback);
    }
    // Ends the wait as the player would: the callback runs once, then the tutorial completes
    // (unless it is one that never does). Later calls do nothing.
    void Finish();
    bool finished() const { return _finished; }

    float waitingSeconds = 0.0f;
    bool waitingForClick = false;
    engine::Ref<BasicButton> clickTarget;
    std::function<void()> onDone;

protected:
    virtual bool CompletesWhenFinished() const { return true; }
    virtual void OnFinished() {}
    std::weak_ptr<LevelTutorial> WeakSelf() {
        return std::static_pointer_cast<LevelTutorial>(shared_from_this());
    }

private:
    bool _finished = false;
};

// Fire is held back for a moment while the player looks at the first enemies.
class InputTutorial : public LevelTutorial {
public:
    using LevelTutorial::LevelTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::InputTutorial; }
    // Waits `seconds` of unscaled time, so a paused game does not stretch the hint.
    void WaitForTime(std::function<void()> callback, float seconds) override;
};

// Then the fire control is shown until the player fires. It never completes, so its type is never
// saved; it is only requested right after the first input hint.
class SecondInputTutorial : public InputTutorial {
public:
    using InputTutorial::InputTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::SecondInputTutorial; }
    // Waits for the Fire action of its own input actions.
    void WaitForClick(std::function<void()> callback, engine::Ref<BasicButton> button = {}) override;

protected:
    bool CompletesWhenFinished() const override { return false; }
    void OnFinished() override;
    void OnDispose() override;

private:
    std::shared_ptr<PlayerInputActions> _inputActions;
};

// Level 4: the grenade and the medkit controls. On a desktop the wait ends when the control's
// action of the tutorial's own input actions is performed; on a phone at the first press-down of
// the on-screen button. The button's type is the caller's (the interface sits above this folder),
// which is why the wait is a template.
class ItemControlTutorial : public LevelTutorial {
public:
    using LevelTutorial::LevelTutorial;

    template <class Button = BasicButton>
    void WaitForClick(std::function<void()> callback, engine::Ref<Button> button = {}) {
        LevelTutorial::WaitForClick(std::move(callback), button);
        if (IsMobile()) {
            if (Button* b = button.get()) {
                b->SetOnDownCallback([weak = WeakSelf()] {
                    if (auto self = weak.lock()) self->Finish();
                });
                _removeOnDown = [button] {
                    if (Button* pressed = button.get()) pressed->RemoveOnDownCallback();
                };
            }
        } else {
            ListenToControl();
        }
    }
    // The performed listener of the control's action: the player pressed it.
    void PressedBtn() { Finish(); }

protected:
    virtual bool IsGrenade() const = 0;
    void OnFinished() override;
    void OnDispose() override;

private:
    static bool IsMobile();
    void ListenToControl();
    void StopListening();

    std::shared_ptr<PlayerInputActions> _inputActions;
    engine::DisposablePtr _performed;
    std::function<void()> _removeOnDown;
};

class GrenadeTutorial : public ItemControlTutorial {
public:
    using ItemControlTutorial::ItemControlTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::GrenadeTutorial; }

protected:
    bool IsGrenade() const override { return true; }
};

class MedKitTutorial : public ItemControlTutorial {
public:
    using ItemControlTutorial::ItemControlTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::MedKitTutorial; }

protected:
    bool IsGrenade() const override { return false; }
};

class InputTutorialFactory final : public PlainTutorialFactory<InputTutorial> {};
class SecondInputTutorialFactory final : public PlainTutorialFactory<SecondInputTutorial> {};
class GrenadeTutorialFactory final : public PlainTutorialFactory<GrenadeTutorial> {};
class MedKitTutorialFactory final : public PlainTutorialFactory<MedKitTutorial> {};
