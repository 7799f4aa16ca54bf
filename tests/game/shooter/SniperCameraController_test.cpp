/*
 * Flies a sniper bullet at a target under the kill camera and checks the timing, the damage, the
 * camera view and the return to normal speed. Fire builds and initializes a bullet, then announces
 * it on fired_, which makes the controller slow time and raise the bullet camera. When the bullet
 * ends it notifies destroyed_, and the controller restores the speed at once and the player's view
 * a second later. The tests break into this sequence by moving or destroying the target, the
 * bullet's holder or the controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/time/Time.h"
#include "game/gameplay/DamageObservable.h"
#include "game/shooter/SniperBullet.h"
#include "game/shooter/SniperCameraController.h"
#include "tests/support/EngineFixture.h"

namespace {

using BulletSignal = SniperCameraController::BulletSignal;

// A killing shot on a target 10 m ahead, watched by the kill camera. Frames run at the physics rate
// (50 Hz) so every frame has exactly one step, as the game's clocks assume.
class KillCamTest : public EngineTest {
protected:
    static constexpr double kStep = 0.02;
    static constexpr float kDamage = 120.0f;
    // 1000 frames, or 20 s: more than the 15 s a bullet can live, so reaching this limit means
    // that it never ended.
    static constexpr int kMaxFrames = 50 * 20;

    KillCamTest() {
        auto& enemy = engine::GameObject::Create("Enemy");
        enemy.transform().SetPosition({0.0f, 1.0f, 10.0f});
        collider_ = &enemy.AddComponent<engine::BoxCollider>();
        hitBox_ = &enemy.AddComponent<BodyDamageObservable>();
        damageSub_ = hitBox_->OnDamageTaken().Subscribe([this](const DamageContext& c) { hits_.push_back(c); });

        auto& cams = engine::GameObject::Create("Cameras");
        playerCam_ = &engine::GameObject::Create("PlayerCam", &cams.transform()).AddComponent<engine::VirtualCamera>();
        playerCam_->SetPriority(10);
        bulletCam_ = &engine::GameObject::Create("BulletCam", &cams.transform()).AddComponent<engine::VirtualCamera>();
        // The view is switched through this camera's priority alone, which moves between two
        // constants; the player camera keeps its 10.
        bulletCam_->SetPriority(SniperCameraController::kPlayerViewPriority);

        auto& main = engine::GameObject::Create("Main Camera");
        controller_ = &main.AddComponent<SniperCameraController>();
        // The controller and the bullets share these signals, so they have to be connected before
        // anything is fired.
        controller_->Init(fired_, destroyed_, nullptr);
        controller_->InitCameras(playerCam_, bulletCam_);
        destroyedSub_ = destroyed_->SubscribeWithSkip([this](const engine::Ref<SniperBullet>&) { ++destroyedCount_; });
        Frames(1, kStep);
    }
    // The engine is torn down after this class's members are gone. A bullet destroyed in flight
    // still deals its damage and sends its notice, so both callbacks, which capture this, must be
    // disconnected first.
    ~KillCamTest() override {
        damageSub_->Dispose();
        destroyedSub_->Dispose();
    }

    // What the shooting behaviour does for a shot on the last enemy.
    SniperBullet& Fire(engine::Transform* holder = nullptr, float speed = 1.0f) {
        auto& go = engine::GameObject::Create("SniperBullet", holder);
        auto& bullet = go.AddComponent<SniperBullet>();
        bullet.followPoint = &engine::GameObject::Create("FollowPoint", &go.transform()).transform();
        // At 1.0 the flight takes one real second; the tests for a bullet that never arrives pass
        // 0.01.
        bullet._bulletSpeed = speed;
        engine::RaycastHit hit;
        hit.collider = collider_;
        // Relative to the target's position (0, 1, 10) this is (0, 0.5, -0.2), the offset the
        // bullet has to keep when the target moves.
        hit.point = {0.0f, 1.5f, 9.8f};
        bullet.Init(kStart, hit, destroyed_, kDamage, hitBox_);
        bullet_ = &bullet;
        // Comes last, because listeners receive a bullet that must already have its target, damage
        // and follow point.
        fired_->Notify(engine::Ref<SniperBullet>(&bullet));
        return bullet;
    }
    // Frames until the bullet has ended; the count, or -1 when it never does.
    int FramesUntilDestroyed() {
        // Compared with the count at the start and not with zero, so the method also works for a
        // second bullet in the same test.
        const int before = destroyedCount_;
        for (int i = 1; i <= kMaxFrames; ++i) {
            Frames(1, kStep);
            if (destroyedCount_ > before) return i;
        }
        return -1;
    }
    void ExpectNormalSpeed() {
        EXPECT_FLOAT_EQ(Engine().time().timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(Engine().time().fixedDeltaTime(), 0.02f);
    }

    static constexpr engine::Vector3 kStart{0.0f, 1.6f, 0.0f};
    BulletSignal fired_ = std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>();
    BulletSignal destroyed_ = std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>();
    engine::BoxCollider* collider_ = nullptr;
    BodyDamageObservable* hitBox_ = nullptr;
    engine::VirtualCamera* playerCam_ = nullptr;
    engine::VirtualCamera* bulletCam_ = nullptr;
    SniperCameraController* controller_ = nullptr;
    // Refers to the latest bullet and turns false once that bullet is destroyed.
    engine::Ref<SniperBullet> bullet_;
    std::vector<DamageContext> hits_;
    int destroyedCount_ = 0;
    engine::DisposablePtr damageSub_;
    engine::DisposablePtr destroyedSub_;
};

TEST_F(KillCamTest, TheBulletFliesOneRealSecondInSlowMotionThenHitsOnceAndNormalSpeedReturns) {
    SniperBullet& bullet = Fire();
    EXPECT_EQ(bulletCam_->priority(), SniperCameraController::kBulletViewPriority);
    EXPECT_EQ(bulletCam_->follow(), &bullet.transform());
    EXPECT_EQ(bulletCam_->lookAt(), bullet.followPoint.get());
    EXPECT_FLOAT_EQ(Engine().time().timeScale(), 0.1f);
    // 0.02 * 0.1 = 0.002. Scaling the step together with time keeps one physics step per frame; an
    // unscaled step would run once in ten frames.
    EXPECT_NEAR(Engine().time().fixedDeltaTime(), 0.002f, 1e-7f) << "steps keep their real-time rate";

    // Game time is read just after the shot. 50 frames of 0.02 s at a scale of 0.1 add 0.1 s to
    // it.
    const double gameTimeAtShot = Engine().time().frameTimeExact();
    const int frames = FramesUntilDestroyed();
    EXPECT_NEAR(frames, 50, 1) << "1 s of real time at 50 frames a second";
    EXPECT_NEAR(Engine().time().frameTimeExact() - gameTimeAtShot, 0.1, 0.01) << "a tenth of that in game time";
    ASSERT_EQ(hits_.size(), 1u) << "the shot's damage lands once, at arrival";
    EXPECT_FLOAT_EQ(hits_[0].Damage, kDamage);
    EXPECT_FLOAT_EQ(hits_[0].CriticalDamageMultiplier, 1.0f);
    ExpectNormalSpeed();
    EXPECT_EQ(destroyedCount_, 1);

    Frames(2, kStep);
    EXPECT_FALSE(bullet_) << "the bullet's object is gone";
    EXPECT_EQ(bulletCam_->priority(), SniperCameraController::kBulletViewPriority) << "still on the bullet view";
    // Together with the two frames above this is 1.04 s at normal speed, just past the one-second
    // hold on the bullet view.
    Frames(50, kStep);
    EXPECT_EQ(bulletCam_->priority(), SniperCameraController::kPlayerViewPriority) << "a second later, the player's";
    EXPECT_EQ(hits_.size(), 1u);
}

TEST_F(KillCamTest, AMovingTargetIsStillMetAtItsHitPoint) {
    Fire();
    Frames(10, kStep);
    // Moves the target by (2, 0, 2) in mid-flight, which takes the hit point from (0, 1.5, 9.8) to
    // (2, 1.5, 11.8).
    collider_->transform().SetPosition({2.0f, 1.0f, 12.0f});
    engine::Vector3 last{};
    for (int i = 0; i < kMaxFrames && bullet_; ++i) {
        // Read before the frame runs, since the bullet may be gone after it. The last value kept
        // is therefore the final position that can be observed.
        last = bullet_->transform().position();
        Frames(1, kStep);
    }
    const engine::Vector3 expected{2.0f, 1.5f, 11.8f};
    EXPECT_LT((last - expected).magnitude(), 1e-3f);
    EXPECT_EQ(hits_.size(), 1u);
    ExpectNormalSpeed();
}

// The flight ends without damage, and the destroyed notice still brings normal speed back.
struct NoHitCase {
    std::string name;
    bool destroyTarget;  // else the bullet is too slow to arrive within its life time
    // Counted from after the five frames that the test runs first.
    int expectedFrames;
};
void PrintTo(const NoHitCase& c, std::ostream* os) { *os << c.name; }

class KillCamNoHitTest : public KillCamTest, public ::testing::WithParamInterface<NoHitCase> {};

TEST_P(KillCamNoHitTest, EndsWithoutDamageAndRestoresSpeed) {
    const NoHitCase& c = GetParam();
    Fire(nullptr, c.destroyTarget ? 1.0f : 0.01f);
    Frames(5, kStep);
    // Takes the collider and the hit box away together, so the bullet has nothing left to fly to
    // or to damage.
    if (c.destroyTarget) engine::Destroy(&collider_->gameObject());
    const int frames = FramesUntilDestroyed();
    EXPECT_NEAR(frames, c.expectedFrames, 1);
    EXPECT_TRUE(hits_.empty());
    ExpectNormalSpeed();
    EXPECT_EQ(destroyedCount_, 1);
}

// A lost target ends the bullet in the next frame. The slow bullet lives for 15 real seconds, 750
// frames, of which five have already run, leaving 745.
INSTANTIATE_TEST_SUITE_P(Cases, KillCamNoHitTest,
                         ::testing::Values(NoHitCase{"TargetDestroyed", true, 1},
                                           NoHitCase{"LifeTimeOver", false, 15 * 50 - 5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(KillCamTest, TheLevelEndingDuringTheFlightLosesNeitherTheDamageNorNormalSpeed) {
    auto& holder = engine::GameObject::Create("BulletHolder");
    Fire(&holder.transform());
    Frames(20, kStep);
    // The level goes: its camera controller first, then the bullets under their holder.
    controller_->Dispose();
    ExpectNormalSpeed();
    // Destroying the parent takes the bullet along before it arrives. Its damage is delivered on
    // the way out, so the kill is not lost.
    engine::Destroy(&holder);
    Frames(1, kStep);
    EXPECT_FALSE(bullet_);
    ASSERT_EQ(hits_.size(), 1u) << "the killing shot still lands";
    EXPECT_FLOAT_EQ(hits_[0].Damage, kDamage);
    EXPECT_EQ(destroyedCount_, 1);
    ExpectNormalSpeed();
}

TEST_F(KillCamTest, TheControllerGoingAwayMidFlightRestoresSpeedAndTheBulletStillHits) {
    Fire();
    Frames(20, kStep);
    // Here the object is destroyed without a call to Dispose, so the component must put the speed
    // back as it goes.
    engine::Destroy(&controller_->gameObject());
    Frames(1, kStep);
    ExpectNormalSpeed();
    // Above zero rules out the -1 for a bullet that never ends: the flight does not depend on the
    // controller.
    EXPECT_GT(FramesUntilDestroyed(), 0);
    EXPECT_EQ(hits_.size(), 1u);
    ExpectNormalSpeed();
}

TEST_F(KillCamTest, ANewBulletWithinTheSecondKeepsItsOwnFullSecondOfBulletView) {
    Fire();
    ASSERT_GT(FramesUntilDestroyed(), 0);
    // The first bullet's switch back to the player's view is now halfway through its second.
    Frames(25, kStep);  // half a second of game time
    Fire();
    EXPECT_EQ(bulletCam_->priority(), SniperCameraController::kBulletViewPriority) << "back on the bullet at once";
    EXPECT_FLOAT_EQ(Engine().time().timeScale(), 0.1f);
    ASSERT_GT(FramesUntilDestroyed(), 0);
    EXPECT_EQ(hits_.size(), 2u);
    // The first bullet's switch back is due about now; only the second's counts.
    Frames(40, kStep);
    EXPECT_EQ(bulletCam_->priority(), SniperCameraController::kBulletViewPriority);
    // Brings the second bullet to 1.1 s, past its own switch back.
    Frames(15, kStep);
    EXPECT_EQ(bulletCam_->priority(), SniperCameraController::kPlayerViewPriority);
}

TEST(SniperBulletPassedTarget, OnlyAStepAwayFromTheTargetHasPassedIt) {
    const engine::Vector3 target{0.0f, 0.0f, 10.0f};
    // Compares the distance before and after the step. From 10 to 9 is an approach, from 1 to 2 a
    // departure, and from 1 to 0 an arrival, which must not count as passing or the hit would be
    // lost.
    EXPECT_FALSE(SniperBullet::HasPassedTarget({0, 0, 0}, {0, 0, 1}, target));
    EXPECT_TRUE(SniperBullet::HasPassedTarget({0, 0, 11}, {0, 0, 12}, target));
    EXPECT_FALSE(SniperBullet::HasPassedTarget({0, 0, 9}, {0, 0, 10}, target)) << "landing on it is not passing it";
}

}  // namespace
