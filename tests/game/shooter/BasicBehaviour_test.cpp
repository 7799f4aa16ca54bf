/*
 * Exercises the manager that decides which of the player's behaviours run in a physics step and in
 * the late update, and the movement behaviour that plugs into it. Probes append the calls they
 * receive to one shared journal, so a test steps a frame and compares the journal with the
 * expected order. Overriding behaviours get the dispatch unless a lock is held; otherwise it goes
 * to the enabled, subscribed ones whose class code is the current one. When none runs, the manager
 * switches gravity on and turns the body itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameLayers.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/GenericBehaviour.h"
#include "game/shooter/MoveBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using Journal = std::vector<std::string>;

// Journals every dispatch it receives as "<tag> fixed|late|override".
class Probe : public GenericBehaviour {
public:
    Probe(Journal& j, std::string tag) : journal_(&j), tag_(std::move(tag)) {}
    void LocalFixedUpdate() override { journal_->push_back(tag_ + " fixed"); }
    void LocalLateUpdate() override { journal_->push_back(tag_ + " late"); }
    void OnOverride() override { journal_->push_back(tag_ + " override"); }

private:
    // Not owned. The fixture holds the journal, which has to outlive each probe that can still be
    // dispatched.
    Journal* journal_;
    std::string tag_;
};
// A second class, so a second code.
class OtherProbe : public Probe {
    using Probe::Probe;
};

// Builds a player for the manager to work on. The manager is added last, when the animator, body
// and collider are already on the object for it to find.
class BehaviourTest : public EngineTest {
protected:
    // Used both as the fixed timestep and as the length of a frame, so that a frame holds one
    // physics step. With two different values a frame could hold none or several, and the expected
    // journals would no longer match.
    static constexpr float kStep = 0.02f;

    BehaviourTest() {
        Engine().time().SetFixedDeltaTime(kStep);
        player_ = &engine::GameObject::Create("Player");
        player_->SetLayer(GameLayers::Player);
        anim_ = &player_->AddComponent<engine::Animator>();
        anim_->SetController(engine::AnimatorControllerBuilder("Player")
                                 .Bool("Grounded")
                                 .Bool("Jump")
                                 .Float("Speed")
                                 .Float("H")
                                 .Float("V")
                                 .Layer("Base Layer")
                                 .State("Idle", 1.0f, true)
                                 .Build());
        body_ = &player_->AddComponent<engine::Rigidbody>();
        // Off from the start, so a test that later finds gravity on knows that the manager
        // switched it on.
        body_->SetUseGravity(false);
        capsule_ = &player_->AddComponent<engine::CapsuleCollider>();
        capsule_->SetRadius(0.4f);
        capsule_->SetHeight(1.8f);
        // The centre lies at half the height, which puts the capsule's bottom at the player's
        // origin: 0.9 - 1.8 / 2 = 0.
        capsule_->SetCenter({0, 0.9f, 0});
        manager_ = &player_->AddComponent<BasicBehaviour>();
    }
    // Tears the engine down while the journal still exists. Members of this class are destroyed
    // before those of the base, so without this the probes would for a while point to a dead
    // journal.
    ~BehaviourTest() override { engine_.reset(); }

    template <class T = Probe>
    T& Add(const std::string& tag, bool subscribe = true) {
        auto& b = player_->AddComponent<T>(j_, tag);
        // Without the subscription the behaviour still finds its manager, but it is not in the
        // manager's list and gets no dispatch until it overrides or is subscribed.
        if (subscribe) manager_->SubscribeBehaviour(&b);
        return b;
    }
    // One frame of one physics step; returns what it journaled.
    Journal Frame() {
        // Drops what was journaled between frames too, such as an OnOverride call, so the result
        // holds this frame alone.
        j_.clear();
        engine_->Step(kStep);
        return j_;
    }
    engine::BoxCollider& Floor(int layer = engine::Layers::Default) {
        auto& go = engine::GameObject::Create("Floor");
        go.SetLayer(layer);
        // A box one unit high, centred at -0.5, has its top at y = 0, level with the bottom of the
        // player's capsule.
        go.transform().SetPosition({0, -0.5f, 0});
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize({20, 1, 20});
        return box;
    }

    Journal j_;
    engine::GameObject* player_ = nullptr;
    engine::Animator* anim_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    engine::CapsuleCollider* capsule_ = nullptr;
    BasicBehaviour* manager_ = nullptr;
};

TEST_F(BehaviourTest, ABehaviourOutlivingItsManagerReadsItAsGone) {
    auto& a = Add("a", false);
    Frame();
    ASSERT_EQ(a.behaviourManager.get(), manager_);
    engine::Destroy(manager_);
    // Gives the destruction a frame to take effect before the handle is read.
    Frame();
    EXPECT_FALSE(a.behaviourManager) << "a handle, not a pointer into freed memory";
}

TEST_F(BehaviourTest, EachBehaviourClassHasOneFixedPositiveCode) {
    auto& a = Add("a");
    auto& a2 = Add("a2");
    // The code goes with the concrete class: this one gets its own although it derives from Probe
    // and overrides nothing.
    auto& b = Add<OtherProbe>("b");
    EXPECT_EQ(a.GetBehaviourCode(), a2.GetBehaviourCode());
    EXPECT_NE(a.GetBehaviourCode(), b.GetBehaviourCode());
    // Zero has to stay free, because behaviourLocked uses 0 to say that no one holds the lock.
    EXPECT_GT(a.GetBehaviourCode(), 0);
    EXPECT_GT(b.GetBehaviourCode(), 0);
    EXPECT_EQ(a.behaviourManager.get(), manager_);
    EXPECT_EQ(a.speedFloat, engine::Animator::StringToHash("Speed"));
    EXPECT_TRUE(a.AllowSprint());
}

TEST_F(BehaviourTest, RegisteringSwitchesOnlyAwayFromTheDefault) {
    // The codes here are bare numbers. The manager compares them without needing a behaviour that
    // has them.
    manager_->RegisterDefaultBehaviour(1);
    EXPECT_EQ(manager_->GetDefaultBehaviour(), 1);
    EXPECT_TRUE(manager_->IsCurrentBehaviour(1));
    manager_->RegisterBehaviour(2);
    EXPECT_TRUE(manager_->IsCurrentBehaviour(2));
    manager_->RegisterBehaviour(3);  // 2 is not the default: stays
    EXPECT_TRUE(manager_->IsCurrentBehaviour(2));
    manager_->UnregisterBehaviour(3);  // not current: nothing
    EXPECT_TRUE(manager_->IsCurrentBehaviour(2));
    // Taking out the current code falls back to the default, so 2 gives way to 1 and not to
    // another registered code.
    manager_->UnregisterBehaviour(2);
    EXPECT_TRUE(manager_->IsCurrentBehaviour(1));
}

TEST_F(BehaviourTest, EveryActiveRegisteredBehaviourWithTheCurrentCodeRuns) {
    // Four are subscribed and two run: a and a2 share the current code, b has a different one, and
    // off has the right code but is disabled.
    auto& a = Add("a");
    Add("a2");
    Add<OtherProbe>("b");
    auto& off = Add("off");
    off.SetEnabled(false);
    manager_->RegisterDefaultBehaviour(a.GetBehaviourCode());
    EXPECT_EQ(Frame(), (Journal{"a fixed", "a2 fixed", "a late", "a2 late"}));
    EXPECT_FALSE(body_->useGravity());  // a behaviour ran: no gravity step
}

TEST_F(BehaviourTest, OverridingCallsOnOverrideOnceAndTakesTheDispatch) {
    auto& a = Add("a");
    Add("a2");
    // These two are not subscribed, so overriding is the only way they can reach the dispatch.
    auto& o1 = Add<OtherProbe>("o1", false);
    auto& o2 = Add<OtherProbe>("o2", false);
    manager_->RegisterDefaultBehaviour(a.GetBehaviourCode());

    j_.clear();
    EXPECT_TRUE(manager_->OverrideWithBehaviour(&o1));
    EXPECT_EQ(j_, Journal{"a override"});  // only the first current behaviour
    // Already in the list, so the call is refused and o1 is not dispatched twice in a frame.
    EXPECT_FALSE(manager_->OverrideWithBehaviour(&o1));
    EXPECT_TRUE(manager_->OverrideWithBehaviour(&o2));  // the list is not empty: no second OnOverride
    EXPECT_EQ(j_, Journal{"a override"});
    EXPECT_TRUE(manager_->IsOverriding());
    EXPECT_TRUE(manager_->IsOverriding(&o2));
    EXPECT_FALSE(manager_->IsOverriding(&a));

    EXPECT_EQ(Frame(), (Journal{"o1 fixed", "o2 fixed", "o1 late", "o2 late"}));
    EXPECT_FALSE(body_->useGravity());  // overriding: no gravity step either

    // A held lock hands the dispatch back to the registered behaviours.
    manager_->LockTempBehaviour(a.GetBehaviourCode());
    EXPECT_EQ(Frame(), (Journal{"a fixed", "a2 fixed", "a late", "a2 late"}));
    // The lock merely suspends the overriding: o1 and o2 stayed in the list and need not be added
    // again.
    manager_->UnlockTempBehaviour(a.GetBehaviourCode());

    // Revoking returns true when the behaviour was in the list, so the repeat below returns false.
    // The registered behaviours get the dispatch back once the last override, o2, is gone as well.
    EXPECT_TRUE(manager_->RevokeOverridingBehaviour(&o1));
    EXPECT_FALSE(manager_->RevokeOverridingBehaviour(&o1));
    EXPECT_EQ(Frame(), (Journal{"o2 fixed", "o2 late"}));
    EXPECT_TRUE(manager_->RevokeOverridingBehaviour(&o2));
    EXPECT_FALSE(manager_->IsOverriding());
    EXPECT_EQ(Frame(), (Journal{"a fixed", "a2 fixed", "a late", "a2 late"}));
}

// Behaviours that change the manager's lists from inside a dispatch: each walk calls, in order, the
// behaviours present when it began, once each; one added meanwhile waits for the next walk, and one
// taken out does not make the walk skip or repeat the others.
struct ChangeCase {
    const char* name;
    bool overriding;  // the walk over overrides, else over the registered behaviours
    // Run once, by the second behaviour's first physics step.
    std::function<void(BasicBehaviour&, std::vector<Probe*>&)> change;
    // The journal of one frame: first the physics walk during which the change happens, then the
    // late walk, which is the first to begin with the changed list.
    Journal expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Calls a change once, from its first physics step, then journals like any probe.
class ChangingProbe : public OtherProbe {
public:
    using OtherProbe::OtherProbe;
    // Empty unless a test sets it, so the other probes of this class just journal.
    std::function<void()> once;
    void LocalFixedUpdate() override {
        // The journal entry comes before the change, so the probe's own call is recorded even if
        // the change takes it out of the list.
        OtherProbe::LocalFixedUpdate();
        // The exchange empties the member before the call, so a later physics step cannot run the
        // change again.
        if (auto change = std::exchange(once, nullptr)) change();
    }
};

class ListChangedDuringTheWalk : public BehaviourTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ListChangedDuringTheWalk, KeepsOrderAndCallsEachOnce) {
    const ChangeCase& c = GetParam();
    // Supplies the default code. RegisterBehaviour below switches only while the default is
    // current, and after that switch this probe's code no longer matches; in the overriding cases
    // the overrides take its place. Either way it appears in no expected journal.
    auto& a = Add("a");
    manager_->RegisterDefaultBehaviour(a.GetBehaviourCode());
    // p1 p2 p3 share p2's class, so in the registry all three have the current code.
    auto& p1 = Add<ChangingProbe>("p1", !c.overriding);
    auto& p2 = Add<ChangingProbe>("p2", !c.overriding);
    auto& p3 = Add<ChangingProbe>("p3", !c.overriding);
    // Neither subscribed nor overriding at the start; the changes that add a behaviour reach it as
    // p[3].
    auto& spare = Add<ChangingProbe>("p4", false);
    std::vector<Probe*> probes{&p1, &p2, &p3, &spare};
    if (c.overriding) {
        // The first of these calls makes the default probe journal an override, which Frame clears
        // before it steps.
        for (Probe* p : {&p1, &p2, &p3}) ASSERT_TRUE(manager_->OverrideWithBehaviour(p));
    } else {
        manager_->RegisterBehaviour(p2.GetBehaviourCode());
    }
    // Capturing locals by reference works because the change runs inside the Frame call below,
    // while they are alive.
    p2.once = [&] { c.change(*manager_, probes); };
    EXPECT_EQ(Frame(), c.expected);
}

// In the first case p2 revokes itself in the middle of the physics walk. That walk still goes on
// to p3, and the late walk, begun afterwards, calls p1 and p3. An added probe likewise misses the
// physics walk and first shows up as "p4 late".
INSTANTIATE_TEST_SUITE_P(
    Changes, ListChangedDuringTheWalk,
    ::testing::Values(
        ChangeCase{"OverrideRevokesItself", true,
                   [](BasicBehaviour& m, std::vector<Probe*>& p) { m.RevokeOverridingBehaviour(p[1]); },
                   {"p1 fixed", "p2 fixed", "p3 fixed", "p1 late", "p3 late"}},
        ChangeCase{"OverrideRevokesAnEarlierOne", true,
                   [](BasicBehaviour& m, std::vector<Probe*>& p) { m.RevokeOverridingBehaviour(p[0]); },
                   {"p1 fixed", "p2 fixed", "p3 fixed", "p2 late", "p3 late"}},
        ChangeCase{"OverrideAddsAnother", true,
                   [](BasicBehaviour& m, std::vector<Probe*>& p) { m.OverrideWithBehaviour(p[3]); },
                   {"p1 fixed", "p2 fixed", "p3 fixed", "p1 late", "p2 late", "p3 late", "p4 late"}},
        ChangeCase{"RevokeAndOverrideAgain", true,
                   [](BasicBehaviour& m, std::vector<Probe*>& p) {
                       // Taking p2 out and putting it back moves it to the end: the list p1, p2,
                       // p3 becomes p1, p3, p2. The walk in progress does not call it a second
                       // time.
                       m.RevokeOverridingBehaviour(p[1]);
                       m.OverrideWithBehaviour(p[1]);
                   },
                   {"p1 fixed", "p2 fixed", "p3 fixed", "p1 late", "p3 late", "p2 late"}},
        ChangeCase{"RegisteredOneSubscribesAnother", false,
                   [](BasicBehaviour& m, std::vector<Probe*>& p) { m.SubscribeBehaviour(p[3]); },
                   {"p1 fixed", "p2 fixed", "p3 fixed", "p1 late", "p2 late", "p3 late", "p4 late"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BehaviourTest, TheTemporaryLockHasOneHolder) {
    EXPECT_FALSE(manager_->GetTempLockStatus(7));
    manager_->LockTempBehaviour(7);
    manager_->LockTempBehaviour(8);  // taken: nothing
    EXPECT_EQ(manager_->behaviourLocked, 7);
    manager_->UnlockTempBehaviour(8);  // not the holder: nothing
    EXPECT_EQ(manager_->behaviourLocked, 7);
    // The status answers whether someone else holds the lock: with 7 as holder it is false for 7
    // and true for 8. Asked without a code, it is true while 7 holds the lock.
    EXPECT_FALSE(manager_->GetTempLockStatus(7));
    EXPECT_TRUE(manager_->GetTempLockStatus(8));
    EXPECT_TRUE(manager_->GetTempLockStatus());
    manager_->UnlockTempBehaviour(7);
    EXPECT_EQ(manager_->behaviourLocked, 0);
    EXPECT_FALSE(manager_->GetTempLockStatus(8));
}

TEST_F(BehaviourTest, WithNothingActiveEachStepSwitchesGravityOnAndTurnsTowardTheLastDirection) {
    EXPECT_EQ(Frame(), Journal{});
    EXPECT_TRUE(body_->useGravity());
    // No direction has been given yet, so the body has nothing to turn toward.
    EXPECT_NEAR(engine::Quaternion::Angle(body_->rotation(), engine::Quaternion::identity), 0, 1e-3);

    // The first frame left gravity on. A kinematic body does not respond to it, so what follows
    // measures the manager's turn alone.
    body_->SetIsKinematic(true);
    // With the height dropped this is +x, 90 degrees from the forward axis the body starts on.
    manager_->SetLastDirection({1, 5, 0});  // the height is dropped
    Frame();
    EXPECT_FLOAT_EQ(manager_->GetLastDirection().y, 0);
    // One step turns by the smoothing factor of the 90 degrees to +x.
    EXPECT_NEAR(engine::Quaternion::Angle(body_->rotation(), engine::Quaternion::identity), 90 * 0.06f, 0.05f);
    // An angle between rotations has no sign; this tells a turn toward +x from one toward -x.
    EXPECT_GT(body_->transform().forward().x, 0);
}

TEST_F(BehaviourTest, GroundedIsADownwardSphereCastOnTheDefaultLayers) {
    struct Case {
        const char* name;
        int floorLayer;  // -1: no floor
        bool grounded;
    };
    const Case cases[] = {
        {"no floor", -1, false},
        {"floor", engine::Layers::Default, true},
        {"floor on Ignore Raycast", engine::Layers::IgnoreRaycast, false},
    };
    for (const Case& c : cases) {
        engine::BoxCollider* floor = c.floorLayer >= 0 ? &Floor(c.floorLayer) : nullptr;
        EXPECT_EQ(manager_->IsGrounded(), c.grounded) << c.name;
        // The manager copies its answer into the animator during the frame, so the parameter is
        // read only after one.
        Frame();
        EXPECT_EQ(anim_->GetBool("Grounded"), c.grounded) << c.name;
        // Removed at once, so that this floor cannot ground the player in the next case.
        if (floor) engine::DestroyImmediate(&floor->gameObject());
    }
}

// Puts the movement behaviour over a floor and runs one frame, so each test begins after Start,
// with the player grounded.
class MoveTest : public BehaviourTest {
protected:
    MoveTest() {
        move_ = &player_->AddComponent<MoveBehaviour>();
        Floor();
        Frame();  // Start
    }
    MoveBehaviour* move_ = nullptr;
};

TEST_F(MoveTest, StartMakesItTheRegisteredDefault) {
    EXPECT_EQ(manager_->GetDefaultBehaviour(), move_->GetBehaviourCode());
    EXPECT_TRUE(manager_->IsCurrentBehaviour(move_->GetBehaviourCode()));
    // The behaviour subscribed itself, once; unlike the probes it was not subscribed by the
    // fixture.
    ASSERT_EQ(manager_->behaviours.size(), 1u);
    EXPECT_EQ(manager_->behaviours[0].get(), move_);
    EXPECT_FLOAT_EQ(move_->speedSeeker, move_->runSpeed);
    EXPECT_TRUE(anim_->GetBool("Grounded"));
}

TEST_F(MoveTest, TheJumpStaysIdleWhileNothingRequestsIt) {
    // A speed alone must not start a jump. The loop then gives it 50 steps of 0.02 s, one second,
    // to go wrong.
    anim_->SetFloat("Speed", 5);
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_FALSE(anim_->GetBool("Jump"));
    EXPECT_EQ(manager_->behaviourLocked, 0);
    EXPECT_EQ(body_->velocity(), Vector3{});
    EXPECT_FALSE(body_->useGravity());  // the move behaviour counts as active
    EXPECT_FLOAT_EQ(capsule_->material.dynamicFriction, 0.6f);
}

TEST_F(MoveTest, ARequestedJumpFromTheGroundLocksAndLaunches) {
    anim_->SetFloat("Speed", 1);
    move_->jump = true;
    Frame();
    EXPECT_TRUE(anim_->GetBool("Jump"));
    EXPECT_EQ(manager_->behaviourLocked, move_->GetBehaviourCode());
    // Leaving the floor in the same step ends the contact, which restores the friction.
    EXPECT_FLOAT_EQ(capsule_->material.staticFriction, 0.6f);
    EXPECT_FALSE(move_->isColliding);
    // The speed that just reaches a height h is sqrt(2 g h). With h = 1.5 and a gravity of 9.81
    // that is sqrt(29.43), about 5.42. One step of such gravity would take off 0.2, far more than
    // the tolerance, so none may have been applied yet.
    EXPECT_NEAR(body_->velocity().y, std::sqrt(2 * std::fabs(engine::Physics::gravity().y) * 1.5f), 1e-3);
}

TEST_F(MoveTest, ContactsSwitchTheFriction) {
    engine::Collision wall;
    // The second vector is the contact's normal. This one is almost level, 0.05 upward, and counts
    // as a wall; the one below points straight up and counts as ground.
    wall.contacts.push_back(engine::ContactPoint{{}, {1, 0.05f, 0}});
    engine::Collision ground;
    ground.contacts.push_back(engine::ContactPoint{{}, {0, 1, 0}});

    // The handlers are called directly, without the physics. A ground contact sets the flag but
    // keeps the friction, while a wall takes both frictions to 0 until the contact ends.
    move_->OnCollisionStay(ground);
    EXPECT_TRUE(move_->isColliding);
    EXPECT_FLOAT_EQ(capsule_->material.dynamicFriction, 0.6f);
    move_->OnCollisionStay(wall);
    EXPECT_FLOAT_EQ(capsule_->material.dynamicFriction, 0);
    EXPECT_FLOAT_EQ(capsule_->material.staticFriction, 0);
    move_->OnCollisionExit(wall);
    EXPECT_FALSE(move_->isColliding);
    EXPECT_FLOAT_EQ(capsule_->material.dynamicFriction, 0.6f);

    manager_->RegisterBehaviour(12345);  // no longer current: a wall leaves the friction alone
    move_->OnCollisionStay(wall);
    EXPECT_FLOAT_EQ(capsule_->material.dynamicFriction, 0.6f);
}

}  // namespace
