/*
 * Drives scene switches through the real scene manager and checks what the controller announces
 * and when. A switch raises the background at once and requests an asynchronous load, and the
 * scene's index is published when a later frame completes that load. The fixture writes both
 * signals into one journal, so each test compares order as well as content. The controller and the
 * game manager each have a static instance that must be reset around every test. The later tests
 * cover held loads, bad indices, and the lifetime of both instances.
 */
#include "game/scenes/LoadSceneController.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/scenes/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/EngineFixture.h"

namespace {

using Journal = std::vector<std::string>;

// Stands in for the bootstrap: its start step starts the scene loader.
struct StartStep : engine::Component {
    // Shared ownership keeps the controller alive for as long as the component exists.
    std::shared_ptr<LoadSceneController> controller;
    explicit StartStep(std::shared_ptr<LoadSceneController> c) : controller(std::move(c)) {}
    void Start() override { controller->Start(); }
};

// The game's scenes, with the start scene shown as after launch. The journal records what the
// shared signals carry, and whether a load was under way when the background went up.
class LoadSceneControllerTest : public EngineTest {
protected:
    // The statics are cleared first, because an instance left by an earlier test would keep its
    // place and a new controller would not become the instance.
    LoadSceneControllerTest() {
        LoadSceneController::ResetInstanceForTests();
        GameManager::ResetInstanceForTests();
        RegisterGameScenes(Engine().scenes());
        Engine().scenes().LoadScene(SceneIndex::Start);
        Frames(1);
        background_ = events_.toggleBackground->SubscribeWithSkip([this](const bool& shown) {
            // The suffix turns a wrong order into a failed comparison: a background raised after
            // the load began is recorded as "background on during a load", which no expected
            // journal contains.
            j.push_back(std::string("background ") + (shown ? "on" : "off") +
                        (Engine().scenes().isLoading() ? " during a load" : ""));
        });
        loaded_ = events_.sceneLoadedEvent->SubscribeWithSkip(
            [this](const int& index) { j.push_back("scene " + std::to_string(index)); });
    }
    ~LoadSceneControllerTest() override {
        // The engine goes first, while the journal and the signals still exist. The base class's
        // members outlive this class's, so otherwise engine teardown could reach callbacks whose
        // journal is already destroyed.
        engine_.reset();
        LoadSceneController::ResetInstanceForTests();
        GameManager::ResetInstanceForTests();
    }

    std::shared_ptr<LoadSceneController> NewController() {
        return LoadSceneController::Create({events_.sceneLoadedEvent, events_.toggleBackground});
    }
    std::string ActiveScene() { return Engine().scenes().GetActiveScene().name(); }

    // Started and on the menu, with the journal cleared.
    std::shared_ptr<LoadSceneController> OnTheMenu() {
        // Start is called between frames here, so a single frame completes the menu load. The
        // finished operation stays available from asyncLoad() afterwards.
        auto controller = NewController();
        controller->Start();
        Frames(1);
        EXPECT_EQ(ActiveScene(), "Meta");
        j.clear();
        return controller;
    }

    GUIManager::Events events_ = GUIManager::Events::Create();
    Journal j;
    engine::DisposablePtr background_;
    engine::DisposablePtr loaded_;
};

TEST_F(LoadSceneControllerTest, TheStartStepLoadsTheMenuOnALaterFrameAndAnnouncesOne) {
    auto controller = NewController();
    auto& bootstrap = engine::GameObject::Create("Bootstrap");
    bootstrap.AddComponent<StartStep>(controller);
    // The load replaces the start scene, and the bootstrap has to outlive it.
    engine::DontDestroyOnLoad(bootstrap);

    // This frame runs the start step, which only requests the load; the next frame completes it.
    Frames(1);
    EXPECT_EQ(j, (Journal{"background on"}));
    EXPECT_EQ(ActiveScene(), "Start") << "not in the frame of the start step";
    ASSERT_TRUE(controller->asyncLoad());
    EXPECT_TRUE(controller->asyncLoad()->allowSceneActivation);

    Frames(1);
    EXPECT_EQ(j, (Journal{"background on", "scene 1"}));
    EXPECT_EQ(ActiveScene(), "Meta");
    EXPECT_TRUE(controller->asyncLoad()->isDone());
    EXPECT_TRUE(engine::Ref<engine::GameObject>(bootstrap));
}

TEST_F(LoadSceneControllerTest, EverySwitchRaisesTheBackgroundBeforeItsLoadAlsoToTheSceneShown) {
    struct Case {
        void (LoadSceneController::*load)(bool);
        int index;
        const char* scene;
    };
    // The menu comes last because the test begins there, so the first pass of each case really
    // changes the scene.
    const Case cases[] = {
        {&LoadSceneController::LoadGameplay, LoadSceneController::GameplaySceneId, "Gameplay"},
        {&LoadSceneController::LoadSniper, LoadSceneController::SniperSceneId, "Sniper"},
        {&LoadSceneController::LoadBossFight, LoadSceneController::BossFightSceneId, "BossFight"},
        {&LoadSceneController::TestWeaponScene, LoadSceneController::TestWeaponSceneId, "TestWeapon"},
        {&LoadSceneController::LoadLevelMetaScene, LoadSceneController::MetaSceneId, "Meta"},
    };
    auto controller = OnTheMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string announced = "scene " + std::to_string(c.index);
        for (int time = 0; time < 2; ++time) {  // the second switch targets the scene shown
            j.clear();
            (controller.get()->*c.load)(true);
            // No frame has run since the call, so the background goes up inside the call itself,
            // and the scene is announced only by the frame that follows.
            EXPECT_EQ(j, (Journal{"background on"}));
            Frames(1);
            EXPECT_EQ(j, (Journal{"background on", announced}));
            EXPECT_EQ(ActiveScene(), c.scene);
            EXPECT_EQ(Engine().scenes().GetActiveScene().buildIndex(), c.index);
        }
    }
}

TEST_F(LoadSceneControllerTest, WithoutActivationTheLoadWaitsUntilItIsAllowed) {
    auto controller = OnTheMenu();
    controller->LoadGameplay(false);
    // An allowed load completes in one frame, so four frames without a change show that it is held
    // and not merely slow.
    Frames(4);
    EXPECT_EQ(j, (Journal{"background on"}));
    EXPECT_EQ(ActiveScene(), "Meta");
    // A load that may not activate stops at 0.9; the rest is covered by the activation.
    EXPECT_FLOAT_EQ(controller->asyncLoad()->progress(), 0.9f);
    EXPECT_FALSE(controller->asyncLoad()->isDone());

    // The flag is changed on the pending operation itself, with no second switch, so the
    // background is not raised again.
    controller->asyncLoad()->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(j, (Journal{"background on", "scene 2"}));
    EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(LoadSceneControllerTest, ABadIndexIsLoggedAndChangesNothing) {
    auto controller = OnTheMenu();
    const auto before = controller->asyncLoad();
    for (int index : {-1, 6, 42}) {
        controller->DoSwitchScene(index, true);
        EXPECT_TRUE(log_.Contains("[LoadSceneController] There is no scene with build index " + std::to_string(index) +
                                  "; the switch is ignored"));
    }
    // The same operation as before means that a rejected index does not even replace the last
    // load.
    EXPECT_EQ(controller->asyncLoad(), before);
    Frames(2);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(ActiveScene(), "Meta");
}

TEST_F(LoadSceneControllerTest, TheFirstControllerStaysTheInstance) {
    auto first = NewController();
    auto second = NewController();
    EXPECT_EQ(LoadSceneController::Instance(), first);
    EXPECT_FALSE(second->isDisposed());
    // Dropping the later controller must not clear the instance that the first one holds.
    second.reset();
    EXPECT_EQ(LoadSceneController::Instance(), first);

    first->Dispose();
    first.reset();
    Frames(1);
    EXPECT_EQ(LoadSceneController::Instance(), nullptr) << "held weakly";
    // Each signal is left out in turn, since either one missing must be refused.
    EXPECT_THROW(LoadSceneController::Create({nullptr, events_.toggleBackground}), std::invalid_argument);
    EXPECT_THROW(LoadSceneController::Create({events_.sceneLoadedEvent, nullptr}), std::invalid_argument);
}

TEST_F(LoadSceneControllerTest, NoNotificationReachesADisposedOrReleasedController) {
    auto disposed = OnTheMenu();
    disposed->Dispose();
    // The load goes straight to the scene manager, past the controller. The scene still changes,
    // but with the controller disposed nobody relays it, so the journal stays empty.
    Engine().scenes().LoadSceneAsync(LoadSceneController::SniperSceneId);
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Sniper");
    EXPECT_TRUE(j.empty());

    // Started and then dropped without a disposal: the engine's notification must not reach it.
    auto released = NewController();
    released->Start();
    // The load is already requested and belongs to the engine, so the menu still appears. The
    // journal keeps the "background on" from Start but gets no "scene 1".
    released.reset();
    Frames(2);
    EXPECT_EQ(ActiveScene(), "Meta");
    EXPECT_EQ(j, (Journal{"background on"}));
}

TEST_F(LoadSceneControllerTest, ASecondGameManagerDisposesItselfAndStaysOffTheSignal) {
    auto first = GameManager::Create({nullptr, events_.sceneLoadedEvent});
    auto second = GameManager::Create({nullptr, events_.sceneLoadedEvent});
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_FALSE(first->isDisposed());
    // Unlike a second scene controller, which stays undisposed beside the first, a second game
    // manager is already disposed when Create returns.
    EXPECT_TRUE(second->isDisposed());
    ASSERT_TRUE(first->disposables());
    EXPECT_EQ(first->disposables()->size(), 1u) << "its subscription is disposed with it";
    EXPECT_FALSE(second->disposables()) << "a disposed manager has nothing to leave behind";

    auto controller = OnTheMenu();  // the signal reaches the manager without trouble
    second.reset();
    first->Dispose();
    first.reset();
    Frames(1);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    controller->LoadGameplay(true);
    Frames(1);
    // The scene is still announced once after the manager is disposed, so its disposal leaves the
    // shared signal working for others.
    EXPECT_EQ(j, (Journal{"background on", "scene 2"}));
    // The first field was null in the calls above and was accepted, so it is the missing signal
    // that throws.
    EXPECT_THROW(GameManager::Create({nullptr, nullptr}), std::invalid_argument);
}

}  // namespace
