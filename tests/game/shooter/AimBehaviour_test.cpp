/*
 * Drives the aiming behaviour through its two signals, ready-to-shoot and fire, and watches three
 * results that change at different times. The request flips at once on a signal, the animator's
 * "Aim" follows it on the next frame, and the camera offsets and the override in the manager come
 * only after timed waits. Tests therefore advance the engine in fixed steps and look both before
 * and after those waits.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameLayers.h"
#include "game/core/ReactiveEvent.h"
#include "game/shooter/AimBehaviour.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/GenericBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr float kStep = 0.02f;

// Another behaviour class, to hold the manager's temporary lock.
class Locker : public GenericBehaviour {};

// Builds the player by hand instead of from its template. The animator carries the parameters that
// the behaviours read or write, and the manager is added before the aiming behaviour that
// registers with it.
class AimBehaviourTest : public EngineTest {
protected:
    AimBehaviourTest() {
        Engine().time().SetFixedDeltaTime(kStep);
        player_ = &engine::GameObject::Create("Player");
        player_->SetLayer(GameLayers::Player);
        anim_ = &player_->AddComponent<engine::Animator>();
        anim_->SetController(engine::AnimatorControllerBuilder("Player")
                                 .Bool("Aim")
                                 .Bool("Corner")
                                 .Bool("Grounded")
                                 .Bool("Jump")
                                 .Float("Speed")
                                 .Float("H")
                                 .Float("V")
                                 .Layer("Base Layer")
                                 .State("Idle", 1.0f, true)
                                 .Build());
        auto& body = player_->AddComponent<engine::Rigidbody>();
        // There is no ground in this scene, so gravity would make the player fall while frames
        // run.
        body.SetUseGravity(false);
        auto& capsule = player_->AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        manager_ = &player_->AddComponent<BasicBehaviour>();
        aim_ = &player_->AddComponent<AimBehaviour>();
    }
    // Runs before the signals below are destroyed, so the engine and its objects go down while
    // those still exist.
    ~AimBehaviourTest() override { engine_.reset(); }

    void Init() { aim_->Init(readyShoot_, touch_, nullptr); }
    bool AnimAim() const { return anim_->GetBool("Aim"); }

    std::shared_ptr<ReactiveEvent<bool>> readyShoot_ = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<bool>> touch_ = std::make_shared<ReactiveEvent<bool>>();
    engine::GameObject* player_ = nullptr;
    engine::Animator* anim_ = nullptr;
    BasicBehaviour* manager_ = nullptr;
    AimBehaviour* aim_ = nullptr;
};

TEST_F(AimBehaviourTest, ReadyToShootStartsTheRequestAndFireReleaseEndsIt) {
    Init();
    struct Step {
        const char* what;
        bool ready;  // which signal: ready-to-shoot, else fire
        bool value;
        bool aiming;
    };
    const Step steps[] = {
        {"ready false ignored", true, false, false},
        {"ready true", true, true, true},
        {"fire pressed ignored", false, true, true},
        {"ready false ignored while aiming", true, false, true},
        {"fire released", false, false, false},
        {"fire pressed does not aim", false, true, false},
    };
    // The steps share one behaviour, so each starts from the state the previous one left. Only a
    // true ready signal begins aiming and only a false fire signal ends it. The third step, for
    // example, changes nothing because aiming is already on.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        (s.ready ? readyShoot_ : touch_)->Notify(s.value);
        EXPECT_EQ(aim_->IsAiming(), s.aiming);
        Frames(1, kStep);
        EXPECT_EQ(AnimAim(), s.aiming);
    }
}

// Both signals fire before anything subscribes, so the request can only come from the values they
// hold when Init runs.
TEST_F(AimBehaviourTest, InitTakesTheSignalsCurrentValues) {
    readyShoot_->Notify(true);
    touch_->Notify(true);
    Init();
    EXPECT_TRUE(aim_->IsAiming());
    Frames(1, kStep);
    EXPECT_TRUE(AnimAim());
}

TEST_F(AimBehaviourTest, HoldingTheRequestRegistersTheOverrideOnceAfterTheWaits) {
    Init();
    // A nonzero start makes the later check for zero meaningful: taking aim has to stop the
    // movement value.
    anim_->SetFloat("Speed", 3.0f);
    readyShoot_->Notify(true);
    Frames(2, kStep);  // 0.04 s: the first routine is still waiting
    EXPECT_FALSE(aim_->aim);
    EXPECT_TRUE(aim_->AllowSprint());
    EXPECT_FALSE(manager_->IsOverriding(aim_));

    // Another 0.8 s, long enough for the waits to end and for many more frames with the request
    // held. The single entry below shows that those frames did not register it again.
    Frames(40, kStep);
    EXPECT_TRUE(aim_->aim);
    EXPECT_FALSE(aim_->AllowSprint());
    EXPECT_TRUE(manager_->IsOverriding(aim_));
    EXPECT_EQ(manager_->overridingBehaviours.size(), 1u);
    EXPECT_FLOAT_EQ(anim_->GetFloat("Speed"), 0.0f);
    // The small negative bound lets an offset of zero pass despite rounding.
    EXPECT_GT(aim_->aimCamOffset.x, -1e-6f);  // not peeking a corner: the right shoulder
    EXPECT_GT(aim_->aimPivotOffset.x, 0.0f);

    // Released: the request and "Aim" drop, the override stays for the view's life.
    touch_->Notify(false);
    Frames(1, kStep);
    EXPECT_FALSE(AnimAim());
    EXPECT_TRUE(manager_->IsOverriding(aim_));
}

TEST_F(AimBehaviourTest, AnotherBehavioursTempLockKeepsItFromRegistering) {
    auto& locker = player_->AddComponent<Locker>();
    // Taken before the request, so the lock is already held when the waits end and registration is
    // tried.
    manager_->LockTempBehaviour(locker.GetBehaviourCode());
    Init();
    readyShoot_->Notify(true);
    Frames(30, kStep);
    EXPECT_TRUE(AnimAim());  // firing permission still follows the request
    EXPECT_FALSE(aim_->aim);
    EXPECT_FALSE(manager_->IsOverriding(aim_));
}

TEST_F(AimBehaviourTest, DestroyingThePlayerEndsPendingRoutinesAndSubscriptions) {
    Init();
    readyShoot_->Notify(true);
    Frames(3, kStep);  // routines waiting
    engine::Destroy(*player_);
    // Runs 0.4 s beyond the destruction, so a routine that had survived would get its chance to
    // resume.
    Frames(20, kStep);
    // The fixture still owns the signals, so notifying them would reach the destroyed behaviour if
    // its subscription had outlived it.
    readyShoot_->Notify(true);
    touch_->Notify(false);
    Frames(1, kStep);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
}

TEST_F(AimBehaviourTest, PeekingACornerTakesTheShoulderFromTheHorizontalAxis) {
    struct Case {
        bool corner;
        float h;
        float side;
    };
    // The left shoulder, side -1, needs both a corner and a negative axis. An axis of -1 without a
    // corner stays on the right, and so does an axis of 0 at a corner.
    for (const Case& c : {Case{false, -1.0f, 1.0f}, Case{true, -1.0f, -1.0f}, Case{true, 0.0f, 1.0f},
                          Case{true, 0.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "corner " << c.corner << " h " << c.h);
        anim_->SetBool("Corner", c.corner);
        manager_->h = c.h;
        // Starting on the wrong side means the offset can match only if the routine really set it:
        // for side 1 it has to go from -0.5 to 0.5.
        aim_->aimPivotOffset.x = -0.5f * c.side;  // start on the other side
        // Set directly, without the signals, so that ToggleAimOn below can be called by hand.
        aim_->_isAiming = true;
        Frames(1, kStep);
        EXPECT_EQ(aim_->peekCorner, c.corner);
        auto done = aim_->ToggleAimOn();
        Frames(4, kStep);  // past the first wait
        EXPECT_FLOAT_EQ(aim_->aimPivotOffset.x, 0.5f * c.side);
        // Empties the override list for the next case. It is emptied again after the ten frames,
        // as a routine still pending may register during them.
        manager_->overridingBehaviours.clear();
        aim_->_isAiming = false;
        Frames(10, kStep);
        manager_->overridingBehaviours.clear();
    }
}

}  // namespace
