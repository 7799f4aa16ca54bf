// The live-object count: every GameObject whose memory is still held, and each scene's own. A
// scene that unloads must bring the engine's count back; one object kept by an outside owner must
// show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int kLevelScene = 1;
constexpr int kOtherScene = 2;

class LiveObjectsTest : public EngineTest {
protected:
    LiveObjectsTest() {
        // Three objects, one a child of another.
        Engine().scenes().RegisterScene(kLevelScene, "Level", [](Scene& scene) {
            auto& root = scene.CreateGameObject("Root");
            scene.CreateGameObject("Child", &root.transform());
            scene.CreateGameObject("Other");
        });
        Engine().scenes().RegisterScene(kOtherScene, "Other", [](Scene&) {});
    }
    std::size_t Live() { return Engine().liveGameObjects(); }
    std::size_t InActive() { return Engine().scenes().GetActiveScene().objectCount(); }
    void Load(int index) {
        Engine().scenes().LoadScene(index);
        Frames(1);
    }
};

TEST_F(LiveObjectsTest, CountsObjectsAsTheyAreMadeAndUntilTheirFrameEnds) {
    const std::size_t before = Live();
    auto& parent = GameObject::Create("Parent");
    GameObject::Create("Child", &parent.transform());
    EXPECT_EQ(Live(), before + 2);
    EXPECT_EQ(InActive(), 2u);

    Frames(1);
    Destroy(parent);
    // Marked objects are still readable, so still held, until the end of the frame.
    EXPECT_EQ(Live(), before + 2);
    Frames(1);
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(InActive(), 0u);
}

TEST_F(LiveObjectsTest, AnUnloadedSceneGivesBackItsObjectsButNotThePersistentOnes) {
    const std::size_t before = Live();
    Load(kLevelScene);
    EXPECT_EQ(Live(), before + 3);
    EXPECT_EQ(InActive(), 3u);

    DontDestroyOnLoad(*Engine().scenes().GetActiveScene().Find("Other"));
    EXPECT_EQ(InActive(), 2u);
    EXPECT_EQ(Engine().scenes().persistentScene().objectCount(), 1u);

    Load(kOtherScene);
    EXPECT_EQ(InActive(), 0u);
    EXPECT_EQ(Live(), before + 1);
}

TEST_F(LiveObjectsTest, AnObjectHeldPastItsSceneStillCounts) {
    const std::size_t before = Live();
    Load(kLevelScene);
    // A leak: somebody keeps an owning handle to a scene object.
    std::shared_ptr<Object> kept = Engine().scenes().GetActiveScene().Find("Child")->shared_from_this();
    Load(kOtherScene);
    EXPECT_EQ(InActive(), 0u);
    EXPECT_EQ(Live(), before + 1);
    kept.reset();
    EXPECT_EQ(Live(), before);
}

// However an object comes to be, it counts once and goes once.
struct MakeCase {
    const char* name;
    std::function<void(engine::Engine&)> make;
    std::size_t objects;
};

class LiveObjectsMadeTest : public EngineTest, public ::testing::WithParamInterface<MakeCase> {};

TEST_P(LiveObjectsMadeTest, ComesBackToWhereItWasOnceDestroyed) {
    const std::size_t before = Engine().liveGameObjects();
    GetParam().make(Engine());
    EXPECT_EQ(Engine().liveGameObjects(), before + GetParam().objects);
    for (GameObject* root : Engine().scenes().GetActiveScene().GetRootGameObjects()) Destroy(root);
    Frames(1);
    EXPECT_EQ(Engine().liveGameObjects(), before);
}

const Prefab kTwoPartPrefab{"TwoParts", [](GameObject& root) { GameObject::Create("Part", &root.transform()); }};

INSTANTIATE_TEST_SUITE_P(
    Ways, LiveObjectsMadeTest,
    ::testing::Values(MakeCase{"Created", [](engine::Engine&) { GameObject::Create("a"); }, 1},
                      MakeCase{"InstantiatedWithAChild", [](engine::Engine&) { Instantiate(kTwoPartPrefab); }, 2},
                      MakeCase{"CreatedByTheScene",
                               [](engine::Engine& e) { e.scenes().GetActiveScene().CreateGameObject("s"); }, 1},
                      MakeCase{"CreatedInAFrameAndDestroyedAtOnce",
                               [](engine::Engine& e) {
                                   auto& go = GameObject::Create("b");
                                   DestroyImmediate(&go);
                                   e.Step(1.0 / 60.0);
                               },
                               0}),
    [](const ::testing::TestParamInfo<MakeCase>& info) { return std::string(info.param.name); });

}  // namespace
