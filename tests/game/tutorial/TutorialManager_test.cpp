/*
 * Checks how tutorials are handed out, completed and saved. The manager looks up a factory for the
 * requested class in the container and asks it for a tutorial; completing that tutorial resolves
 * its promise and saves its type in the user data, and from then on requests for it answer none.
 * The later tests drive waits on real time, mouse, keyboard and a phone button by stepping frames
 * of 1/60 s and feeding input. The manager shares the container and the save, so the fixture
 * builds those first.
 */
#include "game/tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/tutorial/LevelTutorials.h"
#include "game/tutorial/MenuTutorials.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "game/userdata/UserData.h"
#include "tests/support/EngineFixture.h"

namespace {

class TutorialManagerTest : public EngineTest {
protected:
    ~TutorialManagerTest() override {
        // The manager goes first because it holds the save. Its Dispose has to bear a second call,
        // since one test disposes the manager itself.
        manager->Dispose();
        userData->Dispose();
    }

    std::shared_ptr<UserData> MakeUserData() {
        auto value = [] { return std::make_shared<engine::ReactiveProperty<int>>(0); };
        return UserData::Create(
            UserData::Ctx{std::make_shared<WeaponPresetCollection>(), value(), value(), value(), value(), value(), value()});
    }

    std::shared_ptr<engine::di::Container> container = std::make_shared<engine::di::Container>();
    std::shared_ptr<UserData> userData = MakeUserData();
    // Declared after container and userData because members are built in this order and the
    // manager takes both. The null GUI manager is accepted.
    std::shared_ptr<TutorialManager> manager =
        std::make_shared<TutorialManager>(TutorialManager::Ctx{nullptr, container, userData});
};

// Each registered class: a factory in the container, a tutorial of that class from a request, and
// its type saved once the tutorial completes; the next request answers none.
struct Registered {
    // Serves as the test's name and must also match the class name in the manager's log line.
    const char* name;
    TypeTutorial type;
    // Plain function pointers hide the tutorial class, so rows for different classes fit in one
    // table.
    bool (*factoryBound)(engine::di::Container&);
    std::shared_ptr<AbstractTutorial> (*request)(ITutorialManager&);
};
void PrintTo(const Registered& r, std::ostream* os) { *os << r.name; }

// Turns a tutorial class into a table row. The lambdas capture nothing, so they convert to the
// function pointers in Registered. The second one names its return type because GetTutorial<T>
// gives a pointer to T, and the conversion needs the exact signature.
template <class T>
Registered Entry(const char* name, TypeTutorial type) {
    return {name, type, [](engine::di::Container& c) { return c.HasBinding<ITutorialFactory<T>>(); },
            [](ITutorialManager& m) -> std::shared_ptr<AbstractTutorial> { return m.GetTutorial<T>(); }};
}

class RegisteredTutorialTest : public TutorialManagerTest, public ::testing::WithParamInterface<Registered> {};

TEST_P(RegisteredTutorialTest, IsHandedOutUntilItCompletesThenSavedAsPassed) {
    const Registered& r = GetParam();
    // The manager registered its factories in the container while the fixture built it; nothing
    // has been requested yet.
    EXPECT_TRUE(r.factoryBound(*container));
    auto tutorial = r.request(*manager);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->typeTutorial(), r.type);
    EXPECT_FALSE(userData->TutorPassed(r.type)) << "handing out saves nothing";
    tutorial->Complete();
    EXPECT_TRUE(userData->TutorPassed(r.type));
    EXPECT_FALSE(r.request(*manager)) << "a passed type is not handed out again";
    EXPECT_TRUE(log_.Contains(std::string("[TutorialManager] no tutorial from factory ") + r.name));
}

INSTANTIATE_TEST_SUITE_P(
    Classes, RegisteredTutorialTest,
    ::testing::Values(Entry<FirstStartTutorial>("FirstStartTutorial", TypeTutorial::TutorialFirstLevels),
                      Entry<InputTutorial>("InputTutorial", TypeTutorial::InputTutorial),
                      Entry<SecondInputTutorial>("SecondInputTutorial", TypeTutorial::SecondInputTutorial),
                      Entry<BuyWeaponTutorial>("BuyWeaponTutorial", TypeTutorial::BuyWeaponTutorial),
                      Entry<CompanyBtnTutorial>("CompanyBtnTutorial", TypeTutorial::CompanyBtnTutorial),
                      Entry<FarmBtnTutorial>("FarmBtnTutorial", TypeTutorial::FarmBtnTutorial),
                      Entry<FarmBtnTutorialSecond>("FarmBtnTutorialSecond", TypeTutorial::FarmBtnTutorialSecond),
                      Entry<GrenadeTutorial>("GrenadeTutorial", TypeTutorial::GrenadeTutorial),
                      Entry<MedKitTutorial>("MedKitTutorial", TypeTutorial::MedKitTutorial)),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialManagerTest, APassedFirstStartTutorialIsNotHandedOut) {
    userData->SaveTutorStep(TypeTutorial::TutorialFirstLevels);
    EXPECT_FALSE(manager->GetTutorial<FirstStartTutorial>());
    EXPECT_TRUE(log_.Contains("[TutorialManager] no tutorial from factory FirstStartTutorial"));
}

TEST_F(TutorialManagerTest, AClassWithoutAFactoryIsLoggedAndAnsweredWithNone) {
    // No factory is bound for these two classes, so the lookup itself fails. That gives a
    // different message from a factory that answers none, and leaves the save alone.
    EXPECT_FALSE(manager->GetTutorial<SecondAndThirdLevelUpgradeWindowTutorial>());
    EXPECT_TRUE(log_.Contains("[TutorialManager] no factory type SecondAndThirdLevelUpgradeWindowTutorial"));
    EXPECT_FALSE(manager->GetTutorial<SixLevelUpgradeTutorial>());
    EXPECT_TRUE(log_.Contains("[TutorialManager] no factory type SixLevelUpgradeTutorial"));
    EXPECT_FALSE(userData->TutorPassed(TypeTutorial::SecondLevelUpgradeTutorial));
}

TEST_F(TutorialManagerTest, TurnedOffItHandsOutNothingAndSaysNothing) {
    manager->TurnOffTutorial = true;
    // Drops what was logged while the fixture was built, so the final check covers only these two
    // requests.
    log_.Clear();
    EXPECT_FALSE(manager->GetTutorial<FirstStartTutorial>());
    // This class would normally log a missing factory; with tutorials turned off even that stays
    // quiet.
    EXPECT_FALSE(manager->GetTutorial<SecondAndThirdLevelUpgradeWindowTutorial>());
    EXPECT_TRUE(log_.lines().empty());
}

// The promise saves the type once: a second completion neither saves again nor un-resolves it.
TEST_F(TutorialManagerTest, CompletingTwiceSavesOnce) {
    auto tutorial = manager->GetTutorial<InputTutorial>();
    ASSERT_TRUE(tutorial);
    tutorial->Complete();
    ASSERT_TRUE(userData->TutorPassed(TypeTutorial::InputTutorial));
    userData->ResetAllData();  // so a second save would show
    ASSERT_FALSE(userData->TutorPassed(TypeTutorial::InputTutorial));
    tutorial->Complete();
    EXPECT_FALSE(userData->TutorPassed(TypeTutorial::InputTutorial));
    EXPECT_EQ(tutorial->OnCompletePromise()->CurState(), engine::PromiseState::Resolved);
}

TEST_F(TutorialManagerTest, TwoRequestsGiveTwoTutorialsAndEitherSaves) {
    for (int which : {0, 1}) {
        // Without this the type saved in round 0 would make both requests of round 1 answer none.
        userData->ResetAllData();
        auto first = manager->GetTutorial<CompanyBtnTutorial>();
        auto second = manager->GetTutorial<CompanyBtnTutorial>();
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);
        EXPECT_NE(first->OnCompletePromise(), second->OnCompletePromise()) << "each has its own promise";
        (which == 0 ? first : second)->Complete();
        EXPECT_TRUE(userData->TutorPassed(TypeTutorial::CompanyBtnTutorial)) << "completing tutorial " << which;
    }
}

TEST_F(TutorialManagerTest, AMissingCollaboratorIsRefusedAtConstruction) {
    // The GUI manager may be null, as in the fixture, but the container and the save may not.
    EXPECT_THROW(TutorialManager(TutorialManager::Ctx{nullptr, nullptr, userData}), std::invalid_argument);
    EXPECT_THROW(TutorialManager(TutorialManager::Ctx{nullptr, std::make_shared<engine::di::Container>(), nullptr}),
                 std::invalid_argument);
}

TEST_F(TutorialManagerTest, DisposedItLetsGoOfItsCollaboratorsAndHandsOutNothing) {
    manager->Dispose();
    EXPECT_FALSE(manager->ctx().guiManager || manager->ctx().container || manager->ctx().userData);
    EXPECT_FALSE(manager->GetTutorial<FirstStartTutorial>());
}

// --- The in-level waits -------------------------------------------------------------------------

TEST_F(TutorialManagerTest, TheInputHintWaitsItsSecondsOfRealTimeThenRunsItsCallbackOnceAndIsPassed) {
    auto tutorial = manager->GetTutorial<InputTutorial>();
    ASSERT_TRUE(tutorial);
    int calls = 0;
    Engine().time().SetTimeScale(0.0f);  // a paused game does not stretch the hint
    // 3 s is 180 frames: the first 170 stop short of it and the 12 that follow pass it, at about
    // 3.03 s.
    tutorial->WaitForTime([&] { ++calls; }, 3.0f);
    Frames(170);
    EXPECT_EQ(calls, 0) << "2.83 s in";
    EXPECT_FALSE(userData->TutorPassed(TypeTutorial::InputTutorial));
    Frames(12);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(userData->TutorPassed(TypeTutorial::InputTutorial));
    tutorial->Finish();
    Frames(200);
    EXPECT_EQ(calls, 1) << "the callback runs once";
}

TEST_F(TutorialManagerTest, AnInputHintDroppedByEveryoneEndsUnseen) {
    int calls = 0;
    // The only pointer is a temporary that dies at the end of this statement. The pending wait
    // does not keep the tutorial alive, so 90 frames, 1.5 s, pass without the callback and without
    // a save.
    manager->GetTutorial<InputTutorial>()->WaitForTime([&] { ++calls; }, 1.0f);
    Frames(90);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(userData->TutorPassed(TypeTutorial::InputTutorial));
}

TEST_F(TutorialManagerTest, TheFireHintEndsWhenThePlayerFiresAndIsNeverSaved) {
    auto tutorial = manager->GetTutorial<SecondInputTutorial>();
    ASSERT_TRUE(tutorial);
    int calls = 0;
    // Unlike the timed hint, this one finishes without saving its type, so it can be handed out
    // again later.
    tutorial->WaitForClick([&] { ++calls; });
    Frames(30);
    EXPECT_EQ(calls, 0);
    Engine().input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", true));
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(tutorial->finished());
    EXPECT_FALSE(userData->TutorPassed(TypeTutorial::SecondInputTutorial));
    // The release makes the next event a fresh press, which the ended hint must ignore.
    Engine().input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", false));
    Engine().input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", true));
    Frames(2);
    EXPECT_EQ(calls, 1);
}

// On a desktop the grenade and medkit walkthroughs end on their own control's action; the other
// control does nothing to them.
struct ItemControl {
    const char* name;
    // Chooses the class in Request: grenade when true, medkit when false.
    bool grenade;
    const char* key;
    const char* otherKey;
    TypeTutorial type;
};
void PrintTo(const ItemControl& c, std::ostream* os) { *os << c.name; }

class ItemControlTutorialTest : public TutorialManagerTest, public ::testing::WithParamInterface<ItemControl> {
protected:
    std::shared_ptr<ItemControlTutorial> Request(bool grenade) {
        if (grenade) return manager->GetTutorial<GrenadeTutorial>();
        return manager->GetTutorial<MedKitTutorial>();
    }
    void Press(const char* key) {
        Engine().input().QueueEvent(engine::InputEvent::ButtonAt(key, true));
        // A frame between press and release lets the game see the key held before it goes up
        // again.
        Frames(1);
        Engine().input().QueueEvent(engine::InputEvent::ButtonAt(key, false));
        Frames(1);
    }
};

TEST_P(ItemControlTutorialTest, OnADesktopEndsOnItsControl) {
    const ItemControl& c = GetParam();
    auto tutorial = Request(c.grenade);
    ASSERT_TRUE(tutorial);
    int calls = 0;
    tutorial->WaitForClick([&] { ++calls; });
    Press(c.otherKey);
    Frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(userData->TutorPassed(c.type));
    Press(c.key);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(userData->TutorPassed(c.type));
    Press(c.key);
    EXPECT_EQ(calls, 1);
}

TEST_P(ItemControlTutorialTest, OnAPhoneEndsOnTheFirstPressDownOfItsButton) {
    const ItemControl& c = GetParam();
    // Set before the tutorial is requested and starts waiting, so that it listens to the button
    // and not to the keyboard.
    Engine().device().isMobilePlatform = true;
    auto& root = engine::GameObject::Create("Canvas").AddComponent<engine::RectTransform>();
    BasicButton& button = BuildBasicButton(root, "ItemButton", {0, 0}, {100, 100});
    std::function<void()> earlier = [] {};
    // Gives the button a callback beforehand, so the last check shows that the slot ends up empty
    // and the earlier callback is not put back.
    button.SetOnDownCallback(earlier);
    auto tutorial = Request(c.grenade);
    ASSERT_TRUE(tutorial);
    int calls = 0;
    tutorial->WaitForClick([&] { ++calls; }, engine::Ref<BasicButton>(&button));
    Press(c.key);
    EXPECT_EQ(calls, 0) << "the keyboard is no phone's control";
    // Calling OnPointerDown directly needs no event system, hence the null. The walkthrough ends
    // on the press itself, without a release.
    engine::PointerEventData down(nullptr);
    button.OnPointerDown(down);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(userData->TutorPassed(c.type));
    EXPECT_FALSE(button.OnDownCallback) << "the press-down callback is removed once it ends";
}

// The two rows swap their keys, so the control that ends one walkthrough is the wrong key for the
// other.
INSTANTIATE_TEST_SUITE_P(Controls, ItemControlTutorialTest,
                         ::testing::Values(ItemControl{"Grenade", true, "<Keyboard>/g", "<Keyboard>/f",
                                                       TypeTutorial::GrenadeTutorial},
                                           ItemControl{"MedKit", false, "<Keyboard>/f", "<Keyboard>/g",
                                                       TypeTutorial::MedKitTutorial}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
