/*
 * Checks where the crosshair aims and how it reacts to the fire signal. The fixture puts a camera
 * at the origin, looking along z, and hands it to a built crosshair together with an empty target
 * point. The aim tests call GetAimPoint directly, with or without a wall ahead. The signal tests
 * go through Init, which hides the crosshair and subscribes, and then watch a shot move the target
 * point to the aim point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "game/ui/hud/CrosshairTransition.h"
#include "game/ui/hud/HudPrefabs.h"
#include "tests/support/EngineFixture.h"

namespace {

class CrosshairTransitionTest : public EngineTest {
protected:
    CrosshairTransitionTest() {
        auto& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        camera_ = &cam.AddComponent<engine::Camera>();
        auto& hud = engine::GameObject::Create("Hud").AddComponent<engine::RectTransform>();
        crosshair_ = &BuildCrosshair(hud);
        // The camera and the target point belong to the scene and not to the built widget, so they
        // are set by hand before a test aims or calls Init.
        crosshair_->mainCamera = camera_;
        crosshair_->targetPoint = &engine::GameObject::Create("TargetPoint").transform();
        rect_ = crosshair_->transform().Find("Crosshair")->gameObject().GetComponent<engine::RectTransform>();
    }

    // A wall across the view whose near face is 19.5 units ahead.
    void Wall(int layer) {
        auto& go = engine::GameObject::Create("Wall");
        go.SetLayer(layer);
        // The box is 1 thick and centred at 20, so its near face is at 20 - 0.5 = 19.5.
        go.transform().SetPosition({0, 0, 20});
        go.AddComponent<engine::BoxCollider>().SetSize({40, 40, 1});
        // A frame passes before a ray is cast, so the new collider has been through an update.
        Frames(1);
    }

    engine::Camera* camera_ = nullptr;
    CrosshairTransition* crosshair_ = nullptr;
    engine::RectTransform* rect_ = nullptr;
    // Starts out holding true, the same value a shot sends, so that Init can be caught treating
    // the current value as a shot.
    std::shared_ptr<ReactiveEvent<bool>> onFire_ = std::make_shared<ReactiveEvent<bool>>(true);
    std::shared_ptr<ReactiveEvent<bool>> onReady_ = std::make_shared<ReactiveEvent<bool>>();
};

struct AimCase {
    std::string name;
    int wallLayer;  // -1: no wall
    float expectedZ;
};
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class CrosshairAimPointTest : public CrosshairTransitionTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(CrosshairAimPointTest, CentreRayHitOrFiftyUnitsOut) {
    const AimCase& c = GetParam();
    if (c.wallLayer >= 0) Wall(c.wallLayer);
    const engine::Vector3 p = crosshair_->GetAimPoint(*camera_);
    EXPECT_NEAR(p.z, c.expectedZ, 1e-3f);
    // Looser than the depth check, because a small error in the ray's angle grows with distance:
    // 0.001 radians is 0.05 units at 50 units.
    EXPECT_NEAR(p.x, 0.0f, 0.1f);
    EXPECT_NEAR(p.y, 0.0f, 0.1f);
}

// A miss ends 50 units along the ray, 0.3 + 50 = 50.3. In the last case the wall is there at 19.5,
// but the ray ignores its layer and gives the same point as no wall.
INSTANTIATE_TEST_SUITE_P(Cases, CrosshairAimPointTest,
                         ::testing::Values(AimCase{"HitsScenery", engine::Layers::Default, 19.5f},
                                           AimCase{"HitsAnEnemy", GameLayers::Enemy, 19.5f},
                                           // The ray starts on the near plane, 0.3 ahead.
                                           AimCase{"NothingInTheWay", -1, 50.3f},
                                           AimCase{"LayerOutsideTheMask", GameLayers::Player, 50.3f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CrosshairTransitionTest, LaterShotsMoveTheTargetPointAndTheCrosshairStartsHidden) {
    // Gives a shot a distance to find, so a moved target point (19.5) can be told from an
    // untouched one (0).
    Wall(engine::Layers::Default);
    crosshair_->Init(onFire_, rect_, onReady_);
    EXPECT_FALSE(rect_->gameObject().activeSelf()) << "hidden by Init";
    EXPECT_NEAR(crosshair_->targetPoint->position().z, 0.0f, 1e-6f) << "the current value is not a shot";
    // The signal carries a flag, and false is not a shot: the target point must stay where it is.
    onFire_->Notify(false);
    EXPECT_NEAR(crosshair_->targetPoint->position().z, 0.0f, 1e-6f);
    onFire_->Notify(true);
    EXPECT_NEAR(crosshair_->targetPoint->position().z, 19.5f, 1e-3f);
    crosshair_->ShowCrosshair(true);
    EXPECT_TRUE(rect_->gameObject().activeSelf());
}

TEST_F(CrosshairTransitionTest, DestroyedCrosshairHearsNoMoreShots) {
    crosshair_->Init(onFire_, rect_, onReady_);
    engine::Destroy(&crosshair_->gameObject());
    Frames(1);
    // The signal belongs to the fixture and outlives the crosshair, so a subscription that had not
    // ended would still be called.
    onFire_->Notify(true);  // under the sanitiser build a call into the freed component fails here
    SUCCEED();
}

}  // namespace
