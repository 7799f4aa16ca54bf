/*
 * Sets up a static range: the main camera at eye height, a ground slab and a row of capsule
 * targets further and further off. It adds shapes and layers but no colliders.
 */
#include "game/scenes/TestWeaponScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Shape.h"
#include "engine/physics/Layers.h"

using namespace test_weapon_scene;

void BuildTestWeaponScene(engine::Scene& scene) {
    auto& cameraObject = scene.CreateGameObject(kCamera);
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0.0f, 1.6f, 0.0f});

    auto& ground = scene.CreateGameObject(kGround);
    ground.SetLayer(engine::Layers::Default);
    // Half of the slab's 0.1 thickness, so its top lies at y = 0.
    ground.transform().SetPosition({0.0f, -0.05f, 15.0f});
    ground.shape = engine::Shape{engine::Shape::Kind::Box, {20.0f, 0.1f, 40.0f}, {0.4f, 0.42f, 0.38f}, kGround};

    // Man-sized posts at growing range, left to right.
    for (int i = 0; i < kTargetCount; ++i) {
        auto& target = scene.CreateGameObject(kTarget);
        target.SetLayer(engine::Layers::Default);
        // Gives x, z of (-4, 10), (0, 15) and (4, 20); 0.9 is half the height, so the posts stand
        // on the ground.
        target.transform().SetPosition({-4.0f + 4.0f * i, 0.9f, 10.0f + 5.0f * i});
        target.shape = engine::Shape{engine::Shape::Kind::Capsule, {0.5f, 1.8f, 0.5f}, {0.85f, 0.2f, 0.2f}, kTarget};
    }
}
