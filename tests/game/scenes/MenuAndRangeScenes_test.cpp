// The scenes that carry no level: the menu shows a backdrop behind the persistent interface and
// holds nothing that acts on the game; the test range has its camera, ground and targets.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadSceneController.h"
#include "game/scenes/MetaScene.h"
#include "game/scenes/TestWeaponScene.h"
#include "tests/support/EngineFixture.h"

namespace {

struct SceneCase {
    const char* name;
    int buildIndex;
    int minShapes;  // visible parts besides the camera
};

class ShapeScenesTest : public EngineTest, public ::testing::WithParamInterface<SceneCase> {
protected:
    engine::Scene& Loaded(int index) {
        RegisterGameScenes(Engine().scenes());
        Engine().scenes().LoadScene(index);
        Frames(2);
        return Engine().scenes().GetActiveScene();
    }
};

// A camera to see through and shapes on the Default layer; no component but the camera, so that
// nothing there can change the game's state.
TEST_P(ShapeScenesTest, HasAMainCameraAndShapesAndNothingElse) {
    engine::Scene& scene = Loaded(GetParam().buildIndex);
    ASSERT_EQ(scene.buildIndex(), GetParam().buildIndex);
    EXPECT_NE(engine::Camera::main(), nullptr);
    int shapes = 0;
    for (const auto& object : scene.objects()) {
        if (object->shape) {
            ++shapes;
            EXPECT_EQ(object->layer(), engine::Layers::Default) << object->name();
        }
        for (const auto& component : object->components()) {
            const bool allowed = dynamic_cast<engine::Transform*>(component.get()) ||
                                 dynamic_cast<engine::Camera*>(component.get());
            EXPECT_TRUE(allowed) << object->name() << " carries " << typeid(*component).name();
        }
    }
    EXPECT_GE(shapes, GetParam().minShapes);
    EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShapeScenesTest,
                         ::testing::Values(SceneCase{"Menu", LoadSceneController::MetaSceneId, 3},
                                           SceneCase{"TestRange", LoadSceneController::TestWeaponSceneId,
                                                     1 + test_weapon_scene::kTargetCount}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

TEST_F(ShapeScenesTest, TheTestRangeHasGroundUnderItsTargets) {
    engine::Scene& scene = Loaded(LoadSceneController::TestWeaponSceneId);
    const engine::GameObject* ground = scene.Find(test_weapon_scene::kGround);
    ASSERT_NE(ground, nullptr);
    int targets = 0;
    for (const auto& object : scene.objects()) {
        if (object->name() != test_weapon_scene::kTarget) continue;
        ++targets;
        const engine::Vector3 p = object->transform().position();
        const engine::Vector3 c = ground->transform().position();
        const engine::Vector3 half = ground->shape->size * 0.5f;
        EXPECT_LE(std::abs(p.x - c.x), half.x);
        EXPECT_LE(std::abs(p.z - c.z), half.z);
    }
    EXPECT_EQ(targets, test_weapon_scene::kTargetCount);
}

// Leaving the menu takes its backdrop along: nothing of it is kept for the next scene.
TEST_F(ShapeScenesTest, TheMenusBackdropGoesWithItsScene) {
    Loaded(LoadSceneController::MetaSceneId);
    const std::size_t withMenu = Engine().liveGameObjects();
    EXPECT_GT(withMenu, 0u);
    Engine().scenes().LoadScene(LoadSceneController::TestWeaponSceneId);
    Frames(1);
    EXPECT_EQ(Engine().scenes().GetActiveScene().Find(meta_scene::kBackdrop), nullptr);
    EXPECT_EQ(Engine().liveGameObjects(), Engine().scenes().GetActiveScene().objectCount());
}

}  // namespace
