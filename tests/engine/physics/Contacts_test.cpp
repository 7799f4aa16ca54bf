/*
 * Checks which contact callbacks the physics step raises, in which order, and how bodies and
 * colliders enter, move in and leave the world. ContactLog components append a line per callback
 * to one journal owned by the ContactTest fixture. Frame() empties it, advances the engine by
 * exactly one fixed step and returns the entries, so each expectation is the full, ordered report
 * of a single step. The components hold plain pointers to that journal, so the engine has to be
 * gone before the journal is.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/physics/Collision.h"
#include "engine/tasks/Task.h"
#include "game/core/GameLayers.h"
#include "game/core/GameSetup.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes every physics callback into a shared journal: "<tag> <event> <other object>".
struct ContactLog : Component {
    // Not owned: the journal must outlive the component.
    Journal* journal;
    std::string tag;
    // Runs after the entry is written, so a handler that destroys or hides something still leaves
    // its own event in the journal. It may be empty.
    std::function<void(ContactLog&, const std::string& event)> onEvent;
    // A copy, so tests can look at the collision after the callback has returned. Empty until the
    // first one, then overwritten by each later callback, including the exit.
    std::optional<Collision> lastCollision;

    ContactLog(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}
    void Note(const char* event, const Collider& other) {
        journal->push_back(tag + " " + event + " " + other.gameObject().name());
        if (onEvent) onEvent(*this, event);
    }
    void OnTriggerEnter(Collider& o) override { Note("enter", o); }
    void OnTriggerStay(Collider& o) override { Note("stay", o); }
    void OnTriggerExit(Collider& o) override { Note("exit", o); }
    void OnCollisionEnter(const Collision& c) override {
        // Stored before Note, so that onEvent already finds the current collision here.
        lastCollision = c;
        Note("hit", *c.collider);
    }
    void OnCollisionStay(const Collision& c) override {
        lastCollision = c;
        Note("touch", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override {
        lastCollision = c;
        Note("part", *c.collider);
    }
};

class ContactTest : public PhysicsTest {
protected:
    static constexpr float kStep = 0.02f;
    // The fixed step equals the frame length that Frame() passes, which gives one physics step per
    // frame.
    ContactTest() { Engine().time().SetFixedDeltaTime(kStep); }
    // Members of this class die before those of the base, so j_ would go before engine_. Ending
    // the engine here keeps the journal alive while the components that point to it are torn down.
    ~ContactTest() override { engine_.reset(); }

    // One frame of exactly one physics step; returns what it journaled.
    Journal Frame() {
        // Cleared first, so entries from creating, moving or destroying objects between frames do
        // not mix with those of the step.
        j_.clear();
        engine_->Step(kStep);
        return j_;
    }

    // A kinematic player body with a capsule, and a trigger sphere pickup overlapping it.
    void PlayerAndPickup() {
        // Only the player has a body and only the pickup is a trigger. Both carry a log, so one
        // overlap normally gives two entries, the player's first.
        auto& player = Object("player", {0, 0, 0}, GameLayers::Player);
        body_ = &player.AddComponent<Rigidbody>();
        body_->SetIsKinematic(true);
        auto& capsule = player.AddComponent<CapsuleCollider>();
        capsule.SetHeight(2.0f);
        playerLog_ = &player.AddComponent<ContactLog>(j_, "player");
        pickup_ = &Sphere("pickup", {0, 0, 0.8f}, 0.5f, GameLayers::Pickup);
        pickup_->SetIsTrigger(true);
        pickupLog_ = &pickup_->gameObject().AddComponent<ContactLog>(j_, "pickup");
    }

public:
    // Public because the case tables reach these members through a ContactTest&; the tests are
    // derived classes, and protected access does not work through a reference to the base.
    Journal j_;
    // These pointers belong to the engine's objects. They dangle once the object is destroyed or
    // the engine replaced, until PlayerAndPickup() fills them again.
    Rigidbody* body_ = nullptr;
    SphereCollider* pickup_ = nullptr;
    ContactLog* playerLog_ = nullptr;
    ContactLog* pickupLog_ = nullptr;
};

TEST_F(ContactTest, TriggerEnterStayExitFollowTheOverlapFrameByFrame) {
    PlayerAndPickup();
    EXPECT_EQ(Frame(), (Journal{"player enter pickup", "pickup enter player"}));
    EXPECT_EQ(Frame(), (Journal{"player stay pickup", "pickup stay player"}));
    // Three units apart the overlap is over: the exit comes once, and the frame after it is
    // silent.
    pickup_->transform().SetPosition({0, 0, 3});
    EXPECT_EQ(Frame(), (Journal{"player exit pickup", "pickup exit player"}));
    EXPECT_EQ(Frame(), Journal{});
    body_->MovePosition({0, 0, 2.5f});  // moved by the step, then seen by the same step's pairs
    EXPECT_EQ(Frame(), (Journal{"player enter pickup", "pickup enter player"}));
}

TEST_F(ContactTest, LeavingTheWorldEndsPairsWithoutExit) {
    struct Case {
        const char* name;
        std::function<void(ContactTest&)> leave;
        Journal nextFrame;  // the frame after leave()
        std::function<void(ContactTest&)> comeBack;
    };
    // Deactivating and disabling act at once, so the next frame is already empty. A destroyed
    // collider or body cannot return, so those cases leave comeBack empty.
    const std::vector<Case> cases = {
        {"deactivated", [](ContactTest& t) { t.pickup_->gameObject().SetActive(false); }, {},
         [](ContactTest& t) { t.pickup_->gameObject().SetActive(true); }},
        {"collider disabled", [](ContactTest& t) { t.pickup_->SetEnabled(false); }, {},
         [](ContactTest& t) { t.pickup_->SetEnabled(true); }},
        // Destroy is carried out at the end of the frame: that frame still sees the pair.
        {"pickup destroyed", [](ContactTest& t) { Destroy(t.pickup_->gameObject()); },
         {"player stay pickup", "pickup stay player"}, {}},
        {"collider component destroyed", [](ContactTest& t) { Destroy(t.pickup_); },
         {"player stay pickup", "pickup stay player"}, {}},
        {"body destroyed with its object", [](ContactTest& t) { Destroy(t.body_->gameObject()); },
         {"player stay pickup", "pickup stay player"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting first ends the old engine before the new one is built; the assignment alone
        // would construct the new one while the old still lives. The fixed step has to be set
        // again for the new engine.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        Engine().time().SetFixedDeltaTime(kStep);
        PlayerAndPickup();
        // Uses up the enter events, so that the frame after leave() would show a stay or an exit.
        Frame();
        c.leave(*this);
        EXPECT_EQ(Frame(), c.nextFrame);
        EXPECT_EQ(Frame(), Journal{});
        if (c.comeBack) {
            c.comeBack(*this);
            // The pair was forgotten on leaving, so it starts over with enter, not stay.
            EXPECT_EQ(Frame(), (Journal{"player enter pickup", "pickup enter player"}));
        }
    }
}

TEST_F(ContactTest, BodyThatStopsSimulatingEndsItsPairsWithExit) {
    PlayerAndPickup();
    Frame();
    // Unlike a collider that leaves, both sides remain in the world to be told, hence the exit.
    body_->SetEnabled(false);  // both colliders stay; the pair no longer has a body
    EXPECT_EQ(Frame(), (Journal{"player exit pickup", "pickup exit player"}));
    EXPECT_EQ(Frame(), Journal{});
}

TEST_F(ContactTest, HandlersThatDestroyOrHideDuringDispatchAreSafe) {
    PlayerAndPickup();
    // The pickup collects itself on its first stay: gone at the end of the frame, without an exit.
    pickupLog_->onEvent = [](ContactLog& self, const std::string& event) {
        // Destroy only takes effect at the end of the frame, so this step's entries are complete
        // and the next one has none.
        if (event == "stay") Destroy(self.gameObject());
    };
    Frame();
    EXPECT_EQ(Frame(), (Journal{"player stay pickup", "pickup stay player"}));
    EXPECT_EQ(Frame(), Journal{});
    // The player's capsule is what remains.
    EXPECT_EQ(Engine().physics().colliderCount(), 1);

    // A handler that hides the other side: the other side is not told.
    auto& second = Sphere("second", {0, 0, -0.8f}, 0.5f);
    second.SetIsTrigger(true);
    second.gameObject().AddComponent<ContactLog>(j_, "second");
    playerLog_->onEvent = [&second](ContactLog&, const std::string& event) {
        // SetActive works immediately, in the middle of the dispatch. The player's entry is
        // already written, and the sphere's own enter is then dropped.
        if (event == "enter") second.gameObject().SetActive(false);
    };
    EXPECT_EQ(Frame(), Journal{"player enter second"});
    EXPECT_EQ(Frame(), Journal{});
}

TEST_F(ContactTest, PairsNeedABodyAndLayersThatCollide) {
    // Two static colliders, one a trigger: no body, no callbacks.
    auto& zone = Box("zone", {10, 0, 0}, {2, 2, 2});
    zone.SetIsTrigger(true);
    zone.gameObject().AddComponent<ContactLog>(j_, "zone");
    Box("crate", {10, 0, 0}).gameObject().AddComponent<ContactLog>(j_, "crate");
    // A body's own colliders overlap each other but never pair.
    auto& rig = Object("rig", {20, 0, 0});
    // Without gravity the rig stays where it is, so an empty journal cannot come from it falling
    // away.
    rig.AddComponent<Rigidbody>().SetUseGravity(false);
    rig.AddComponent<ContactLog>(j_, "rig");
    Box("part1", {0, 0, 0}, Vector3::one, 0, &rig.transform()).SetIsTrigger(true);
    Box("part2", {0, 0.2f, 0}, Vector3::one, 0, &rig.transform());
    EXPECT_EQ(Frame(), Journal{});

    PlayerAndPickup();
    Physics::IgnoreLayerCollision(GameLayers::Player, GameLayers::Pickup);
    // The arguments are swapped on purpose: the setting holds for the pair of layers in either
    // order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GameLayers::Pickup, GameLayers::Player));
    EXPECT_EQ(Frame(), Journal{});
    // Queries still see ignored layers.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0.8f}, 0.1f, LayerMask::GetMask("Pickup")));
    // The overlap existed all along but was never a pair, so lifting the rule reports it as an
    // enter.
    Physics::IgnoreLayerCollision(GameLayers::Player, GameLayers::Pickup, false);
    EXPECT_EQ(Frame(), (Journal{"player enter pickup", "pickup enter player"}));
}

TEST_F(ContactTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    auto& root = Object("unit", {0, 0, 0});
    root.AddComponent<Rigidbody>().SetIsKinematic(true);
    root.AddComponent<ContactLog>(j_, "unit");
    auto& hitbox = Box("hitbox", {0, 1, 0}, Vector3::one, 0, &root.transform());
    hitbox.gameObject().AddComponent<ContactLog>(j_, "hitbox");
    auto& zone = Sphere("zone", {0, 1, 0}, 0.5f);
    zone.SetIsTrigger(true);
    // The hitbox has no body of its own and counts towards the one on "unit". The collider's
    // object hears of the contact first, then the body's object. The zone has no log, so its side
    // does not show.
    EXPECT_EQ(Frame(), (Journal{"hitbox enter zone", "unit enter zone"}));
}

TEST_F(ContactTest, MovingBodyTouchesAndLeavesTheFloorWithContactNormals) {
    auto& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& floorLog = floor.gameObject().AddComponent<ContactLog>(j_, "floor");
    auto& crate = Box("crate", {0, 0.45f, 0});  // sunk 0.05 into the floor
    auto& body = crate.gameObject().AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    // The crate's bottom starts at -0.05 and rises 1 * 0.02 per step: -0.03, -0.01, +0.01. That
    // makes one frame each of hit, touch and part.
    body.SetVelocity({0, 1, 0});  // out of the floor in the third step
    auto& crateLog = crate.gameObject().AddComponent<ContactLog>(j_, "crate");

    EXPECT_EQ(Frame(), (Journal{"floor hit crate", "crate hit floor"}));
    ASSERT_TRUE(crateLog.lastCollision && floorLog.lastCollision);
    // This refers to the log's stored collision, which the next Frame() overwrites, so the checks
    // through it have to come before that.
    const Collision& seenByCrate = *crateLog.lastCollision;
    EXPECT_EQ(seenByCrate.collider, &floor);
    // The floor has no Rigidbody, so the crate sees a null one, while the floor's own record below
    // names the crate's body.
    EXPECT_EQ(seenByCrate.rigidbody, nullptr);
    EXPECT_EQ(seenByCrate.gameObject, &floor.gameObject());
    ASSERT_GT(seenByCrate.contactCount(), 0);
    for (const ContactPoint& p : seenByCrate.contacts) {
        // The normal points towards the side that receives the callback: up for the crate, down
        // for the floor. A separation of 0 or less means touching or overlapping.
        EXPECT_VEC3_NEAR(p.normal, Vector3::up, 1e-3f);
        EXPECT_LE(p.separation, 0.0f);
        EXPECT_EQ(p.thisCollider, &crate);
        EXPECT_EQ(p.otherCollider, &floor);
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    }
    // The floor is still, so this is just the crate's own velocity.
    EXPECT_VEC3_NEAR(seenByCrate.relativeVelocity, Vector3(0, 1, 0), 1e-5f);
    const Collision& seenByFloor = *floorLog.lastCollision;
    EXPECT_EQ(seenByFloor.rigidbody, &body);
    EXPECT_EQ(seenByFloor.transform, &crate.transform());
    EXPECT_VEC3_NEAR(seenByFloor.GetContact(0).normal, Vector3::down, 1e-3f);

    EXPECT_EQ(Frame(), (Journal{"floor touch crate", "crate touch floor"}));
    EXPECT_EQ(Frame(), (Journal{"floor part crate", "crate part floor"}));
    // At the exit there is nothing left in contact, so code reading the first contact there would
    // find none.
    EXPECT_EQ(crateLog.lastCollision->contactCount(), 0);
    // Three steps of 0.02 and nothing more: the overlap itself did not push the crate out.
    EXPECT_NEAR(crate.transform().position().y, 0.45f + 3 * kStep, 1e-5f);
}

TEST_F(ContactTest, KinematicBodiesRaiseNoContactsOnlyTriggers) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}).gameObject().AddComponent<ContactLog>(j_, "floor");
    auto& crate = Box("crate", {0, 0.45f, 0});
    crate.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    crate.gameObject().AddComponent<ContactLog>(j_, "crate");
    EXPECT_EQ(Frame(), Journal{});
    // The same overlap counts once the crate is a trigger, even though the body is kinematic and
    // the floor has none.
    crate.SetIsTrigger(true);
    EXPECT_EQ(Frame(), (Journal{"floor enter crate", "crate enter floor"}));
}

TEST_F(ContactTest, BodiesIntegrateVelocityGravityAndForces) {
    struct Case {
        const char* name;
        bool kinematic;
        bool gravity;
        Vector3 velocity;
        std::function<void(Rigidbody&)> push;
        Vector3 expectVelocity;
    };
    const float g = -9.81f * kStep;
    // All bodies have mass 2. An impulse of 10 gives 10 / 2 = 5, a force of 10 gives 10 / 2 * 0.02
    // = 0.1, and an acceleration of 10 ignores the mass and gives 10 * 0.02 = 0.2. A kinematic
    // body keeps its set velocity, untouched by gravity and force.
    const std::vector<Case> cases = {
        {"falls under gravity", false, true, {}, {}, {0, g, 0}},
        {"keeps its velocity", false, false, {1, 0, 0}, {}, {1, 0, 0}},
        {"kinematic stays put", true, true, {1, 0, 0}, [](Rigidbody& b) { b.AddForce({0, 50, 0}); }, {1, 0, 0}},
        {"velocity change", false, false, {}, [](Rigidbody& b) { b.AddForce({0, 5, 0}, ForceMode::VelocityChange); },
         {0, 5, 0}},
        {"impulse over mass", false, false, {}, [](Rigidbody& b) { b.AddForce({0, 10, 0}, ForceMode::Impulse); },
         {0, 5, 0}},
        {"force over mass, over the step", false, false, {}, [](Rigidbody& b) { b.AddForce({0, 10, 0}); },
         {0, 5 * kStep, 0}},
        {"acceleration over the step", false, false, {},
         [](Rigidbody& b) { b.AddForce({0, 10, 0}, ForceMode::Acceleration); }, {0, 10 * kStep, 0}},
        {"custom gravity", false, true, {}, [](Rigidbody&) { Physics::SetGravity({0, -1, 0}); }, {0, -kStep, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        Engine().time().SetFixedDeltaTime(kStep);
        auto& go = Object("body", {0, 0, 0});
        auto& b = go.AddComponent<Rigidbody>();
        b.SetIsKinematic(c.kinematic);
        b.SetUseGravity(c.gravity);
        b.SetMass(2.0f);
        b.SetVelocity(c.velocity);
        // Several cases have no push, and calling an empty std::function would throw.
        if (c.push) c.push(b);
        Frame();
        EXPECT_VEC3_NEAR(b.velocity(), c.expectVelocity, 1e-5f);
        // The step updates the velocity first and moves with the new one: a fall covers 0.1962 *
        // 0.02 in its first step, not 0. A kinematic body does not move by its velocity at all.
        const Vector3 expectPosition = c.kinematic ? Vector3::zero : c.expectVelocity * kStep;
        EXPECT_VEC3_NEAR(go.transform().position(), expectPosition, 1e-6f);
    }
}

TEST_F(ContactTest, MovePositionAndRotationWaitForTheNextStep) {
    auto& go = Object("mover", {0, 0, 0});
    Box("hitbox", {0, 0, 0}, Vector3::one, 0, &go.transform());
    auto& body = go.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.MovePosition({0, 0, 5});
    body.MovePosition({0, 0, 8});  // the later call wins
    body.MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_VEC3_NEAR(go.transform().position(), Vector3::zero, 1e-6f);
    RaycastHit hit;
    // Queries also see the old place until the step: the box face at z = -0.5 is 4.5 from the
    // ray's start. Afterwards it is at 7.5, so the distance is 12.5.
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    Frame();
    EXPECT_VEC3_NEAR(go.transform().position(), Vector3(0, 0, 8), 1e-6f);
    EXPECT_SAME_ROTATION(body.rotation(), Quaternion::Euler(0, 90, 0), 1e-3f);
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 12.5f, 1e-3f);
    // The request is used up by one step; a further step leaves the body where it is.
    Frame();
    EXPECT_VEC3_NEAR(go.transform().position(), Vector3(0, 0, 8), 1e-6f);
}

// Runs one physics step per fixed step, after FixedUpdate and the fixed-step streams and before the
// tasks waiting for the step.
struct StepWatcher : Component {
    Journal* journal;
    int fixedUpdates = 0;
    explicit StepWatcher(Journal& j) : journal(&j) {}
    void FixedUpdate() override {
        ++fixedUpdates;
        journal->push_back("FixedUpdate");
    }
    // Stands for the physics step itself in the journal, and only for a pair that already existed
    // in the step before.
    void OnTriggerStay(Collider&) override { journal->push_back("stay"); }
};

// The coroutine keeps a copy of the pointer, not of the journal, so the journal must live until
// the task resumes.
Task<> NoteAfterFixedStep(Journal* j) {
    co_await NextFixedUpdate();
    j->push_back("task");
}

TEST_F(ContactTest, OnePhysicsStepPerFixedStepInFrameOrder) {
    auto& zone = Sphere("zone", {0, 0, 0}, 1.0f);
    zone.SetIsTrigger(true);
    auto& watcher = Object("watcher", {0, 0, 0});
    watcher.AddComponent<Rigidbody>().SetIsKinematic(true);
    watcher.AddComponent<SphereCollider>();
    auto& w = watcher.AddComponent<StepWatcher>(j_);
    // The first step only creates the pair. From the next one on the overlap counts as a stay, the
    // one trigger event StepWatcher records.
    Frame();
    auto sub = Engine().scheduler().EveryFixedUpdate().Subscribe([this](const int64_t&) { j_.push_back("stream"); });
    j_.clear();
    NoteAfterFixedStep(&j_);
    engine_->Step(kStep);
    EXPECT_EQ(j_, (Journal{"FixedUpdate", "stream", "stay", "task"}));
    // Ends the stream before the counting below, where it would go on writing to the journal.
    sub->Dispose();

    // Steps are the elapsed time divided by 0.02: two frames of 0.05 s make 0.1 s and 5 steps, the
    // remainder of the first frame being carried into the second. A frame of 0.5 s would be 25
    // steps but is cut to 8.
    struct Case {
        double frame;
        int frames;
        int64_t steps;
    };
    // The capped case last: what it leaves over is not carried into another case.
    for (const Case& c : std::vector<Case>{{0.02, 5, 5}, {0.05, 2, 5}, {0.01, 4, 2}, {0.5, 1, 8}}) {
        SCOPED_TRACE(c.frame);
        const int64_t before = Engine().physics().stepCount();
        const int fixedBefore = w.fixedUpdates;
        Frames(c.frames, c.frame);
        EXPECT_EQ(Engine().physics().stepCount() - before, c.steps);
        // FixedUpdate must run as often as the physics step, including in the capped frame.
        EXPECT_EQ(w.fixedUpdates - fixedBefore, c.steps);
    }
}

TEST_F(ContactTest, CollidersLeaveTheWorldWithTheirComponentsAndTheEngine) {
    auto& a = Box("a", {0, 0, 0});
    auto& b = Sphere("b", {0, 0, 0}, 1.0f);
    EXPECT_EQ(Engine().physics().colliderCount(), 2);
    a.gameObject().SetActive(false);
    EXPECT_EQ(Engine().physics().colliderCount(), 1);
    a.gameObject().SetActive(true);
    b.SetEnabled(false);
    EXPECT_EQ(Engine().physics().colliderCount(), 1);
    // This removes only the component, and only at the end of the frame, so the count is read
    // after Frame(). The sphere is still disabled, which leaves no collider at all.
    Destroy(&a);
    Frame();
    EXPECT_EQ(Engine().physics().colliderCount(), 0);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 5.0f, Physics::AllLayers));

    // Built by a template: in the world once born.
    Prefab prefab{"crate", [](GameObject& root) { root.AddComponent<BoxCollider>(); }};
    // No frame passes before the query: the collider is already at its final position when
    // Instantiate returns.
    Instantiate(prefab, {0, 0, 3}, Quaternion::identity);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 3}, 0.1f));

    // Overlapping pairs and bodies still live when the engine goes: it tears them down cleanly.
    PlayerAndPickup();
    // Nothing is compared here. The pairs are left alive so that the fixture's destructor ends an
    // engine that still has them.
    Frame();
}

}  // namespace
