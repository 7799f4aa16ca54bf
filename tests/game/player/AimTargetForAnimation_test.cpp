/*
 * Checks where an aim marker that follows the camera ends up after each frame, and what keeps it
 * still. The fixture builds a tagged main camera and one target in sniper mode; the tests call
 * Init with the level's lose and win signals, run frames and read the position through Where().
 * Where a target should be parked, the test first moves it by hand to {5, 5, 5}, because a target
 * still following the camera would be pulled away from there in the next frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/player/AimTargetForAnimation.h"
#include "game/shooter/SniperBullet.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

class AimTargetForAnimationTest : public EngineTest {
protected:
    AimTargetForAnimationTest() {
        auto& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        camera_ = &cam.AddComponent<engine::Camera>();
        target_ = &engine::GameObject::Create("AimTarget").AddComponent<AimTargetForAnimation>();
        // The mask is a set of bits, not a layer number: the single bit for Default lets the ray
        // meet the walls, which are given no other layer.
        target_->_collisionMask = 1 << engine::Layers::Default;
        target_->_isSniperMod = true;
        target_->_sphereOffset = {0, 1, 0};
    }
    // The box is 1 deep and centred on z, so the face towards the camera lies at z - 0.5.
    void Wall(float z) {
        auto& go = engine::GameObject::Create("Wall");
        go.transform().SetPosition({0, 0, z});
        go.AddComponent<engine::BoxCollider>().SetSize({40, 40, 1});
    }
    Vector3 Where() const { return target_->transform().position(); }

    engine::Camera* camera_ = nullptr;
    AimTargetForAnimation* target_ = nullptr;
    std::shared_ptr<ReactiveEvent<>> lose_ = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<>> win_ = std::make_shared<ReactiveEvent<>>();
    AimTargetForAnimation::BulletSignal fired_ = std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>();
    AimTargetForAnimation::BulletSignal destroyed_ = std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>();
};

TEST_F(AimTargetForAnimationTest, StaysPutUntilInitialised) {
    target_->transform().SetPosition({1, 2, 3});
    Frames(2);
    EXPECT_EQ(Where(), Vector3(1, 2, 3));
}

TEST_F(AimTargetForAnimationTest, SitsOnTheHitPlusTheOffsetOrAtTheRaysReach) {
    target_->Init(camera_, nullptr, lose_, win_);
    Frames(1);
    EXPECT_EQ(Where(), Vector3(0, 0, 100)) << "nothing hit: the ray's point at its reach";
    Wall(20);
    Frames(1);
    // The wall at 20 is met at its near face, 20 - 0.5 = 19.5, and the height of 1 is
    // _sphereOffset. The miss above gets no offset.
    EXPECT_EQ(Where(), Vector3(0, 1, 19.5f));
}

TEST_F(AimTargetForAnimationTest, TheLevelsEndParksIt) {
    target_->Init(camera_, nullptr, lose_, win_);
    Frames(1);
    win_->Notify();
    target_->transform().SetPosition({5, 5, 5});
    Frames(2);
    EXPECT_EQ(Where(), Vector3(5, 5, 5));
    EXPECT_FALSE(target_->_isActive);
}

TEST_F(AimTargetForAnimationTest, ABulletInFlightParksItUntilItIsGone) {
    target_->Init(camera_, nullptr, lose_, win_);
    target_->InitSniperMod(fired_, destroyed_);
    // An empty bullet reference is enough, since the expected parking depends on the signal and
    // not on the bullet.
    fired_->Notify({});
    target_->transform().SetPosition({5, 5, 5});
    Frames(1);
    EXPECT_EQ(Where(), Vector3(5, 5, 5));
    destroyed_->Notify({});
    Frames(1);
    EXPECT_EQ(Where(), Vector3(0, 0, 100));
}

TEST_F(AimTargetForAnimationTest, OutsideSniperModeWithoutAnAimControllerItDoesNotMove) {
    target_->_isSniperMod = false;
    target_->Init(camera_, nullptr, lose_, win_);
    target_->transform().SetPosition({5, 5, 5});
    Frames(1);
    EXPECT_EQ(Where(), Vector3(5, 5, 5));
}

TEST_F(AimTargetForAnimationTest, DestroyedTargetLetsGoOfTheLevelsSignals) {
    target_->Init(camera_, nullptr, lose_, win_);
    target_->InitSniperMod(fired_, destroyed_);
    engine::Destroy(&target_->gameObject());
    // One frame passes so that the destruction has been carried out before the signals are raised.
    Frames(1);
    lose_->Notify();  // under the sanitiser build a call into the freed component fails here
    fired_->Notify({});
    SUCCEED();
}

}  // namespace
