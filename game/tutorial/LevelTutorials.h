#pragma once
// The in-level walkthroughs of the first campaign levels, in their least form: the level manager asks
// for them and starts their waits. A tutorial here records what it was asked to wait for and lets a
// caller (or a test) finish the wait; the overlay, the finger and the texts come later.
#include <functional>
#include <utility>

#include "engine/core/Ref.h"
#include "game/tutorial/ITutorialManager.h"

class BasicButton;

class LevelTutorial : public AbstractTutorial {
public:
    // The callback runs once the player has watched for `seconds`; here the wait only records them.
    virtual void WaitForTime(std::function<void()> callback, float seconds) {
        waitingSeconds = seconds;
        onDone = std::move(callback);
    }
    // The callback runs once the player has pressed `button`.
    virtual void WaitForClick(std::function<void()> callback, engine::Ref<BasicButton> button = {}) {
        waitingForClick = true;
        clickTarget = std::move(button);
        onDone = std::move(callback);
    }
    // Ends the wait as the player would: the callback runs once.
    void Finish() {
        auto done = std::move(onDone);
        onDone = nullptr;
        if (done) done();
    }

    float waitingSeconds = 0.0f;
    bool waitingForClick = false;
    engine::Ref<BasicButton> clickTarget;
    std::function<void()> onDone;
};

// Fire is held back for a moment while the player looks at the first enemies.
class InputTutorial : public LevelTutorial {
public:
    TypeTutorial typeTutorial() const override { return TypeTutorial::InputTutorial; }
};

// Then the fire control is shown.
class SecondInputTutorial : public LevelTutorial {
public:
    TypeTutorial typeTutorial() const override { return TypeTutorial::SecondInputTutorial; }
};

// Level 4: the grenade control.
class GrenadeTutorial : public LevelTutorial {
public:
    TypeTutorial typeTutorial() const override { return TypeTutorial::GrenadeTutorial; }
};

// Level 4, later: the medkit control.
class MedKitTutorial : public LevelTutorial {
public:
    TypeTutorial typeTutorial() const override { return TypeTutorial::MedKitTutorial; }
};
