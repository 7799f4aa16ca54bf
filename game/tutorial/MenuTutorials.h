#pragma once
// The menu walkthroughs, in their least form: the window manager requests them and starts the first
// one that comes back on the menu buttons. A tutorial here only records what it was started on; the
// steps (overlay, finger, the clicks awaited) come later.
#include "engine/core/Ref.h"
#include "game/tutorial/ITutorialManager.h"

class BasicButton;

// A fresh player's first levels; its presence is the answer.
class FirstStartTutorial : public AbstractTutorial {
public:
    TypeTutorial typeTutorial() const override { return TypeTutorial::TutorialFirstLevels; }
    // The campaign's seventh level ends it; the tutorial manager records it as passed.
    virtual void Complete() { completed = true; }
    bool completed = false;
};

// A walkthrough that leads through a menu button and then the play button of its plate.
class MenuButtonTutorial : public AbstractTutorial {
public:
    // Starts the walkthrough and returns at once.
    virtual void StartTutorial(engine::Ref<BasicButton> menuButton, engine::Ref<BasicButton> playButton) {
        started = true;
        startedOn = menuButton;
        thenOn = playButton;
    }
    bool started = false;
    engine::Ref<BasicButton> startedOn;
    engine::Ref<BasicButton> thenOn;
};

class CompanyBtnTutorial : public MenuButtonTutorial {
public:
    TypeTutorial typeTutorial() const override { return TypeTutorial::CompanyBtnTutorial; }
};

class FarmBtnTutorial : public MenuButtonTutorial {
public:
    TypeTutorial typeTutorial() const override { return TypeTutorial::FarmBtnTutorial; }
};

class FarmBtnTutorialSecond : public MenuButtonTutorial {
public:
    TypeTutorial typeTutorial() const override { return TypeTutorial::FarmBtnTutorialSecond; }
};
