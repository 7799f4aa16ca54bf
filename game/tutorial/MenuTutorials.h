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
    using AbstractTutorial::AbstractTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::TutorialFirstLevels; }
    // The campaign's seventh level ends it; through the promise the manager records it as passed.
    void Complete() override {
        completed = true;
        AbstractTutorial::Complete();
    }
    bool completed = false;
};

// A walkthrough that leads through a menu button and then the play button of its plate.
class MenuButtonTutorial : public AbstractTutorial {
public:
    using AbstractTutorial::AbstractTutorial;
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
    using MenuButtonTutorial::MenuButtonTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::CompanyBtnTutorial; }
};

class FarmBtnTutorial : public MenuButtonTutorial {
public:
    using MenuButtonTutorial::MenuButtonTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::FarmBtnTutorial; }
};

class FarmBtnTutorialSecond : public MenuButtonTutorial {
public:
    using MenuButtonTutorial::MenuButtonTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::FarmBtnTutorialSecond; }
};

// The weapon shop's walkthrough; nothing requests it yet.
class BuyWeaponTutorial : public AbstractTutorial {
public:
    using AbstractTutorial::AbstractTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::BuyWeaponTutorial; }
};

// Two walkthroughs of the upgrade window that no caller requests and the manager registers no
// factory for.
class SecondAndThirdLevelUpgradeWindowTutorial : public AbstractTutorial {
public:
    using AbstractTutorial::AbstractTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::SecondLevelUpgradeTutorial; }
};

class SixLevelUpgradeTutorial : public AbstractTutorial {
public:
    using AbstractTutorial::AbstractTutorial;
    TypeTutorial typeTutorial() const override { return TypeTutorial::SixLevelUpgradeWeaponTutorial; }
};

class FirstStartTutorialFactory final : public PlainTutorialFactory<FirstStartTutorial> {};
class BuyWeaponTutorialFactory final : public PlainTutorialFactory<BuyWeaponTutorial> {};
class CompanyBtnTutorialFactory final : public PlainTutorialFactory<CompanyBtnTutorial> {};
class FarmBtnTutorialFactory final : public PlainTutorialFactory<FarmBtnTutorial> {};
class FarmBtnTutorialSecondFactory final : public PlainTutorialFactory<FarmBtnTutorialSecond> {};
class SecondLevelUpgradeWindowTutorialFactory final : public PlainTutorialFactory<SecondAndThirdLevelUpgradeWindowTutorial> {};
class SixLevelUpgradeTutorialFactory final : public PlainTutorialFactory<SixLevelUpgradeTutorial> {};
