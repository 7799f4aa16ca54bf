/*
 * Puts the physics queries through scenes of several colliders: which one answers, under which
 * layer mask, trigger rule and collider state, and how soon a change is seen. The largest test is
 * a table: each row gets a new engine and the same four shapes, applies its own change, casts, and
 * is compared by the name of the object hit and then by point and distance. The later tests build
 * their own scenes for hits on bodies, destroyed colliders, sorted hit lists, sphere sweeps,
 * overlaps and bounds. Names serve as the expected answers, so objects within a scene need
 * distinct ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "game/core/GameSetup.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

// A box, a sphere and a capsule side by side at z = 10, and a wall behind them at z = 29.5, so a
// ray that passes a target shows where it went on.
struct Scene {
    // These pointers belong to the engine that was current in Build, so a Scene must not be used
    // after the next Fresh.
    BoxCollider* box;
    SphereCollider* sphere;
    CapsuleCollider* capsule;
    BoxCollider* wall;
};

using Q = QueryTriggerInteraction;
constexpr float kInf = Physics::kInfinity;
const int kAll = Physics::AllLayers;
// Unlike all layers, this mask leaves out the Ignore Raycast layer, as two rows of the table show.
const int kDefault = Physics::DefaultRaycastLayers;

struct RayCase {
    const char* name;
    // Applied after the scene is built and before the cast; an empty function leaves the scene as
    // it is.
    std::function<void(Scene&)> change;
    Vector3 origin;
    Vector3 direction;
    float maxDistance = kInf;
    int mask = kDefault;
    Q triggers = Q::UseGlobal;
    const char* expect = "";  // object hit, "" for none
    // Where the ray should land. The expected distance is computed from it, so a row that expects
    // a hit must fill it in.
    Vector3 point{};
    Vector3 normal{};  // zero: not checked
};

class RaycastTest : public PhysicsTest {
protected:
    // The targets stand 10 apart on X, so a ray straight along Z meets at most one of them before
    // the wall. The wall reaches 50 to each side and so backs all three.
    Scene Build() {
        Scene s;
        s.box = &Box("box", {0, 0, 10}, {2, 2, 2});
        s.sphere = &Sphere("sphere", {10, 0, 10}, 1.0f, GameLayers::Enemy);
        // Upright and 3 high, so its top is at y = 1.5 and its cap centres are at y = 1 and y =
        // -1.
        s.capsule = &Capsule("capsule", {20, 0, 10}, 0.5f, 3.0f, 1, GameLayers::Player);
        s.wall = &Box("wall", {0, 0, 30}, {100, 100, 1});
        return s;
    }
    void Fresh() {
        // Reset first, so the old engine is gone before the next one is constructed.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
    }
};

// Parent "rig" with a 1-unit child box "child" at local (0, 0, 20).
BoxCollider& ChildUnder(Transform*& parentOut) {
    auto& parent = GameObject::Create("rig");
    // The parent's transform goes out through the parameter so that the caller can move it after
    // the child is in place; the child's world pose then has to follow.
    parentOut = &parent.transform();
    auto& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 20});
    // The box keeps its default unit size, so its near face is 0.5 before its centre.
    return child.AddComponent<BoxCollider>();
}

TEST_F(RaycastTest, ClosestHitAcrossShapesMasksAndStates) {
    // The ray at height 1.2 passes 0.2 above the cap's centre at y = 1, so it meets the cap
    // sqrt(0.21), about 0.458, in front of z = 10.
    const float capZ = 10.0f - std::sqrt(0.25f - 0.04f);
    const float r2 = 0.70710678f;
    // A collider that the ray starts inside or on is passed over, and the search goes on behind
    // it: from the middle of the box the wall answers, while from inside the sphere looking back
    // nothing does. Rays at x = 40 run clear of all three targets, so the wall's face at 29.5
    // alone decides between 29.4 and 29.6. With its centre moved by -4 the box has its face at 10
    // - 4 - 1 = 5. The box turned 45 degrees is met at 10 - 1.414 + 0.5 = 9.086.
    const std::vector<RayCase> cases = {
        {"box face", {}, {0, 0, 0}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "box", {0, 0, 9}, {0, 0, -1}},
        {"box off centre", {}, {0.5f, 0.9f, 0}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "box", {0.5f, 0.9f, 9}},
        {"direction is normalised", {}, {0, 0, 0}, {0, 0, 7}, kInf, kDefault, Q::UseGlobal, "box", {0, 0, 9}},
        {"from far away", {}, {0, 0, -1000}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "box", {0, 0, 9}},
        {"sphere centre", {}, {10, 0, 0}, Vector3::forward, kInf, kAll, Q::UseGlobal, "sphere", {10, 0, 9}, {0, 0, -1}},
        {"sphere off centre", {}, {10, 0.6f, 0}, Vector3::forward, kInf, kAll, Q::UseGlobal, "sphere",
         {10, 0.6f, 9.2f}, {0, 0.6f, -0.8f}},
        {"capsule side", {}, {20, 0, 0}, Vector3::forward, kInf, kAll, Q::UseGlobal, "capsule", {20, 0, 9.5f}},
        {"capsule cap", {}, {20, 1.2f, 0}, Vector3::forward, kInf, kAll, Q::UseGlobal, "capsule", {20, 1.2f, capZ}},
        {"capsule from above", {}, {20, 10, 10}, Vector3::down, kInf, kAll, Q::UseGlobal, "capsule", {20, 1.5f, 10},
         {0, 1, 0}},
        // Box corners are sharp to a millimetre: a hit box's edge still stops a grazing shot.
        {"grazing the box's corner", {}, {0.99f, 0.99f, 0}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "box",
         {0.99f, 0.99f, 9}},
        {"just above the box", {}, {0, 1.01f, 0}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "wall",
         {0, 1.01f, 29.5f}},
        // Masks: the enemy sphere is on Enemy, the capsule on Player.
        {"Default mask skips Enemy", {}, {10, 0, 0}, Vector3::forward, kInf, LayerMask::GetMask("Default"),
         Q::UseGlobal, "wall", {10, 0, 29.5f}},
        {"enemies' mask meets the player", {}, {20, 0, 0}, Vector3::forward, kInf,
         LayerMask::GetMask("Default", "Player"), Q::UseGlobal, "capsule", {20, 0, 9.5f}},
        {"player's shot mask skips Player", {}, {20, 0, 0}, Vector3::forward, kInf, -3589, Q::UseGlobal, "wall",
         {20, 0, 29.5f}},
        {"player's shot mask meets Enemy", {}, {10, 0, 0}, Vector3::forward, kInf, -3589, Q::UseGlobal, "sphere",
         {10, 0, 9}},
        {"Ignore Raycast under default layers", [](Scene& s) { s.box->gameObject().SetLayer(Layers::IgnoreRaycast); },
         {0, 0, 0}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "wall", {0, 0, 29.5f}},
        {"Ignore Raycast when asked for", [](Scene& s) { s.box->gameObject().SetLayer(Layers::IgnoreRaycast); },
         {0, 0, 0}, Vector3::forward, kInf, kAll, Q::UseGlobal, "box", {0, 0, 9}},
        // States.
        {"disabled collider", [](Scene& s) { s.box->SetEnabled(false); }, {0, 0, 0}, Vector3::forward, kInf,
         kDefault, Q::UseGlobal, "wall", {0, 0, 29.5f}},
        {"re-enabled collider",
         [](Scene& s) {
             s.box->SetEnabled(false);
             // Switching back on must bring the collider back into queries, with no frame run in
             // between.
             s.box->SetEnabled(true);
         },
         {0, 0, 0}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "box", {0, 0, 9}},
        {"inactive object", [](Scene& s) { s.box->gameObject().SetActive(false); }, {0, 0, 0}, Vector3::forward,
         kInf, kDefault, Q::UseGlobal, "wall", {0, 0, 29.5f}},
        // Triggers: reported by default.
        {"trigger by default", [](Scene& s) { s.box->SetIsTrigger(true); }, {0, 0, 0}, Vector3::forward, kInf,
         kDefault, Q::UseGlobal, "box", {0, 0, 9}},
        {"trigger ignored", [](Scene& s) { s.box->SetIsTrigger(true); }, {0, 0, 0}, Vector3::forward, kInf,
         kDefault, Q::Ignore, "wall", {0, 0, 29.5f}},
        {"trigger off globally",
         [](Scene& s) {
             s.box->SetIsTrigger(true);
             // The global switch is consulted only by queries that pass UseGlobal; the box stays
             // solid to none of them, and the ray goes on to the wall.
             Physics::SetQueriesHitTriggers(false);
         },
         {0, 0, 0}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "wall", {0, 0, 29.5f}},
        {"trigger asked for while off globally",
         [](Scene& s) {
             s.box->SetIsTrigger(true);
             // An explicit Collide overrides the global switch, so the trigger answers all the
             // same.
             Physics::SetQueriesHitTriggers(false);
         },
         {0, 0, 0}, Vector3::forward, kInf, kDefault, Q::Collide, "box", {0, 0, 9}},
        // Degenerate rays.
        {"zero direction", {}, {0, 0, 0}, Vector3::zero, kInf, kAll},
        {"zero max distance", {}, {0, 0, 0}, Vector3::forward, 0.0f, kAll},
        {"starts inside the box", {}, {0, 0, 10}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "wall",
         {0, 0, 29.5f}},
        {"starts on the box's face", {}, {0, 0, 9}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "wall",
         {0, 0, 29.5f}},
        {"starts inside the sphere", {}, {10, 0, 10}, Vector3::back, kInf, kAll},
        {"starts inside the capsule's cap", {}, {20, 1.2f, 10}, Vector3::forward, kInf, kAll, Q::UseGlobal, "wall",
         {20, 1.2f, 29.5f}},
        {"max distance just short", {}, {0, 0, 0}, Vector3::forward, 8.99f, kAll},
        {"max distance just long", {}, {0, 0, 0}, Vector3::forward, 9.01f, kAll, Q::UseGlobal, "box", {0, 0, 9}},
        {"open ray short of the wall", {}, {40, 0, 0}, Vector3::forward, 29.4f, kAll},
        {"open ray reaching the wall", {}, {40, 0, 0}, Vector3::forward, 29.6f, kAll, Q::UseGlobal, "wall",
         {40, 0, 29.5f}},
        // Transforms written since the last step are seen at once.
        {"moved away", [](Scene& s) { s.box->transform().SetPosition({5, 0, 10}); }, {0, 0, 0}, Vector3::forward,
         kInf, kDefault, Q::UseGlobal, "wall", {0, 0, 29.5f}},
        {"moved into the ray", [](Scene& s) { s.box->transform().SetPosition({5, 0, 10}); }, {5, 0, 0},
         Vector3::forward, kInf, kDefault, Q::UseGlobal, "box", {5, 0, 9}},
        {"rotated box", [](Scene& s) { s.box->transform().SetRotation(Quaternion::Euler(0, 45, 0)); }, {0.5f, 0, 0},
         Vector3::forward, kInf, kDefault, Q::UseGlobal, "box", {0.5f, 0, 10 - 1.41421356f + 0.5f}, {r2, 0, -r2}},
        {"scaled box", [](Scene& s) { s.box->transform().SetLocalScale({3, 1, 1}); }, {2.5f, 0, 0},
         Vector3::forward, kInf, kDefault, Q::UseGlobal, "box", {2.5f, 0, 9}},
        {"resized box", [](Scene& s) { s.box->SetSize({6, 2, 2}); }, {2.5f, 0, 0}, Vector3::forward, kInf,
         kDefault, Q::UseGlobal, "box", {2.5f, 0, 9}},
        {"box centre offset", [](Scene& s) { s.box->SetCenter({0, 0, -4}); }, {0, 0, 0}, Vector3::forward, kInf,
         kDefault, Q::UseGlobal, "box", {0, 0, 5}},
        {"child under a moved parent",
         [](Scene&) {
             Transform* rig;
             ChildUnder(rig);
             // Only the parent moves, yet the child ends up at (0, 5, 20). At y = 5 the ray passes
             // above the scene's own box, whose top is at y = 1.
             rig->SetPosition({0, 5, 0});
         },
         {0, 5, 0}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "child", {0, 5, 19.5f}},
        {"child under a turned parent",
         [](Scene&) {
             Transform* rig;
             ChildUnder(rig);
             rig->SetPosition({0, 5, 0});
             // The child swings from local (0, 0, 20) to world (20, 5, 0), so the ray along X
             // meets its face at 19.5.
             rig->SetRotation(Quaternion::Euler(0, 90, 0));  // local forward becomes world right
         },
         {0, 5, 0}, Vector3::right, kInf, kDefault, Q::UseGlobal, "child", {19.5f, 5, 0}, {-1, 0, 0}},
        {"child under a scaled parent",
         [](Scene&) {
             Transform* rig;
             ChildUnder(rig);
             rig->SetPosition({0, 5, -20});
             // The scale stretches the child's offset as well as its size: -20 + 2 * 20 = 20, and
             // half of 2 units puts the face at 19. The ray at y = 5.9 hits only because the child
             // now reaches up to y = 6.
             rig->SetLocalScale({2, 2, 2});  // child at z = 20, 2 units wide
         },
         {0, 5.9f, 0}, Vector3::forward, kInf, kDefault, Q::UseGlobal, "child", {0, 5.9f, 19}},
    };

    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows move, disable and relayer the shapes, so each one starts from a new engine and a
        // new scene. The order is fixed: engine, scene, change, cast. No frame runs before the
        // cast, which is what makes the rows on moved transforms meaningful.
        Fresh();
        Scene s = Build();
        if (c.change) c.change(s);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // A miss gives an empty name, so this one comparison covers both whether something was hit
        // and what it was.
        EXPECT_EQ(HitName(found, hit), c.expect);
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), found);
        // Rows that expect no hit carry no point to compare. The second condition also stops here
        // when something was hit unexpectedly, which the name check has already reported.
        if (!found || std::string(c.expect).empty()) continue;
        EXPECT_VEC3_NEAR(hit.point, c.point, 2e-3f);
        // The point lies on the ray, so its distance from the origin is the expected hit distance:
        // from z = -1000 to the face at 9 that is 1009.
        EXPECT_NEAR(hit.distance, (c.point - c.origin).magnitude(), 2e-3f);
        if (c.normal != Vector3::zero) {
            EXPECT_VEC3_NEAR(hit.normal, c.normal.normalized(), 2e-3f);
        }
    }
}

TEST_F(RaycastTest, RayOverloadAndHitTransformOfABody) {
    // A body's hit box on a child: the hit names the child collider and the body's transform.
    auto& root = Object("player", {0, 0, 10}, GameLayers::Player);
    auto& body = root.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    // The position is local to the body's object, so the box is centred at (0, 0, 10), in the path
    // of the first ray.
    auto& model = Box("model", {0, 0, 0}, Vector3::one, GameLayers::Player, &root.transform());
    Box("scenery", {3, 0, 10});

    RaycastHit hit;
    // The ray is given a direction of length 2, which must not matter.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 2}), hit));
    EXPECT_EQ(hit.collider.get(), &model);
    EXPECT_EQ(hit.rigidbody(), &body);
    // With a body above it, a hit on a child leads to the body's object, so the caller reaches the
    // root and not the model.
    EXPECT_EQ(hit.transform(), &root.transform());
    EXPECT_EQ(model.attachedRigidbody(), &body);

    ASSERT_TRUE(Physics::Raycast(Ray({3, 0, 0}, Vector3::forward), hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // Without a body the hit falls back to the collider's own transform. The same hit variable is
    // used again, so nothing of the first body may linger in it.
    EXPECT_EQ(hit.transform(), &hit.collider->transform());

    // A disabled body no longer owns its colliders.
    body.SetEnabled(false);
    EXPECT_EQ(model.attachedRigidbody(), nullptr);
}

TEST_F(RaycastTest, HitReadsNullOnceTheColliderIsDestroyed) {
    auto& box = Box("box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    Destroy(box.gameObject());
    // One frame runs between the call to Destroy and the checks. From here on the box reference
    // must not be used.
    Frames(1);
    // A stored hit can outlive what it struck: it reads as null, so code that keeps one has to
    // test it before use.
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.transform(), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
}

TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst) {
    // Created out of distance order, so that the sort shows.
    Capsule("capsule", {0, 0, 15}, 0.5f, 3.0f);
    Box("box", {0, 0, 10}, {2, 2, 2});
    Sphere("sphere", {0, 0, 5}, 1.0f, GameLayers::Enemy);
    Box("wall", {0, 0, 30}, {100, 100, 1});

    struct Case {
        const char* name;
        Vector3 origin;
        float maxDistance;
        int mask;
        std::vector<std::string> names;
        // Runs parallel to names: entry i is the distance of the collider named in entry i.
        std::vector<float> distances;
    };
    // The near surfaces are at 5 - 1 = 4, 10 - 1 = 9, 15 - 0.5 = 14.5 and 29.5. A limit of 14
    // therefore keeps two of them. From z = 10 the box is skipped because the ray starts inside
    // it, and the sphere lies behind. At y = 60 the ray passes over the wall, whose top is at 50.
    const std::vector<Case> cases = {
        {"all", {0, 0, 0}, kInf, kAll, {"sphere", "box", "capsule", "wall"}, {4, 9, 14.5f, 29.5f}},
        {"masked", {0, 0, 0}, kInf, LayerMask::GetMask("Default"), {"box", "capsule", "wall"}, {9, 14.5f, 29.5f}},
        {"cut by max distance", {0, 0, 0}, 14.0f, kAll, {"sphere", "box"}, {4, 9}},
        {"from inside the box", {0, 0, 10}, kInf, kAll, {"capsule", "wall"}, {4.5f, 19.5f}},
        {"missing everything", {0, 60, 0}, kInf, kAll, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hits = Physics::RaycastAll(c.origin, Vector3::forward, c.maxDistance, c.mask);
        std::vector<std::string> names;
        std::vector<float> distances;
        for (const auto& h : hits) {
            names.push_back(h.collider->gameObject().name());
            distances.push_back(h.distance);
        }
        EXPECT_EQ(names, c.names);
        // The sizes must match before the loop below indexes both lists; a mismatch ends the test.
        ASSERT_EQ(distances.size(), c.distances.size());
        for (std::size_t i = 0; i < distances.size(); ++i) EXPECT_NEAR(distances[i], c.distances[i], 2e-3f);
    }
    // A zero direction gives an empty list rather than a hit at the origin.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, Vector3::zero).empty());
}

TEST_F(RaycastTest, SphereCastSweepsAVolume) {
    Box("box", {0, 0, 10}, {2, 2, 2});
    Box("wall", {0, 0, 30}, {100, 100, 1});
    // The floor's top is at y = 0, and it lies behind the start of every forward cast, so only the
    // downward ones can meet it.
    Box("floor", {0, -0.5f, -20}, {10, 1, 10}, GameLayers::Enemy);

    struct Case {
        const char* name;
        Vector3 origin;
        float radius;
        Vector3 direction;
        float maxDistance;
        int mask;
        const char* expect;
        float distance;
        Vector3 point;
    };
    // The distance is again the travel of the sphere's centre. At x = 1.3 the edge is 0.3 to the
    // side, so the centre stops 0.4 short of z = 9. At x = 1.6 the sphere's side is at 1.1, clear
    // of the box. From z = 8.8 it already overlaps the box and goes on to the wall: 29.5 - 0.5 -
    // 8.8 = 20.2. The downward sphere starts with its centre 1 above the floor and touches after
    // 0.5, within its reach of 0.7.
    const std::vector<Case> cases = {
        {"head on", {0, 0, 0}, 0.5f, Vector3::forward, kInf, kAll, "box", 8.5f, {0, 0, 9}},
        // A ray from x = 1.3 passes the box; the sphere catches its edge.
        {"grazing the edge", {1.3f, 0, 0}, 0.5f, Vector3::forward, kInf, kAll, "box", 8.6f, {1, 0, 9}},
        {"clear of the edge", {1.6f, 0, 0}, 0.5f, Vector3::forward, kInf, kAll, "wall", 29.0f, {1.6f, 0, 29.5f}},
        {"short", {0, 0, 0}, 0.5f, Vector3::forward, 8.4f, kAll, "", 0, {}},
        {"starting in contact skips it", {0, 0, 8.8f}, 0.5f, Vector3::forward, kInf, kAll, "wall", 20.2f,
         {0, 0, 29.5f}},
        // The grounded check: raised by 2r, straight down over r + 0.2.
        {"ground below", {0, 1.0f, -20}, 0.5f, Vector3::down, 0.7f, kAll, "floor", 0.5f, {0, 0, -20}},
        {"ground masked out", {0, 1.0f, -20}, 0.5f, Vector3::down, 0.7f, LayerMask::GetMask("Default"), "", 0, {}},
        {"zero direction", {0, 0, 0}, 0.5f, Vector3::zero, kInf, kAll, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = Physics::SphereCast(c.origin, c.radius, c.direction, hit, c.maxDistance, c.mask);
        EXPECT_EQ(HitName(found, hit), c.expect);
        // Rows that expect nothing hold placeholder zeros for distance and point, so the
        // comparison ends here.
        if (!found) continue;
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        EXPECT_VEC3_NEAR(hit.point, c.point, 5e-3f);
    }
}

TEST_F(RaycastTest, OverlapSphereFindsTouchingCollidersInCreationOrder) {
    auto& turned = Box("turned box", {3.2f, 0, 0}, {2, 2, 2});
    // Turned, the box reaches sqrt(2) towards the centre instead of 1, so it comes within radius
    // 2; unturned, its face would be 2.2 away.
    turned.transform().SetRotation(Quaternion::Euler(0, 45, 0));  // corner 1.79 from the centre
    Box("straight box", {0, 0, 3.2f}, {2, 2, 2});                  // face 2.2 away
    Sphere("enemy", {0, 2.5f, 0}, 1.0f, GameLayers::Enemy);            // surface 1.5 away
    Sphere("far enemy", {0, -3.2f, 0}, 1.0f, GameLayers::Enemy);       // 2.2 away
    Capsule("capsule", {-2.4f, 0, 0}, 0.5f, 3.0f, 2);              // side 1.9 away
    // The axis is 1.8385 * sqrt(2) = 2.6 from the centre, less the radius 0.5. The corner of its
    // bounding box is only about 1.89 away, so a test on bounds alone would wrongly list it at
    // radius 2.
    Capsule("far capsule", {-1.8385f, 5, -1.8385f}, 0.5f, 12.0f);  // upright, side 2.1 away
    auto& pickup = Sphere("pickup", {0, 0, -2.5f}, 1.0f, GameLayers::Pickup);
    pickup.SetIsTrigger(true);
    auto& hidden = Sphere("hidden", {0, 0, 0}, 0.2f, GameLayers::Enemy);
    // It sits right at the query's centre, so it would be in nearly every list if inactive objects
    // were not left out.
    hidden.gameObject().SetActive(false);

    struct Case {
        const char* name;
        float radius;
        int mask;
        Q triggers;
        std::vector<std::string> names;
    };
    // The names are listed in creation order, not by distance: the turned box at 1.79 comes before
    // the enemy at 1.5. The wider radius of 2.25 takes in the shapes at 2.1 and 2.2. An empty mask
    // and a negative radius both give an empty list.
    const std::vector<Case> cases = {
        {"all layers", 2.0f, kAll, Q::UseGlobal, {"turned box", "enemy", "capsule", "pickup"}},
        {"enemy layer", 2.0f, LayerMask::GetMask("Enemy"), Q::UseGlobal, {"enemy"}},
        {"no triggers", 2.0f, kAll, Q::Ignore, {"turned box", "enemy", "capsule"}},
        {"wider", 2.25f, kAll, Q::UseGlobal,
         {"turned box", "straight box", "enemy", "far enemy", "capsule", "far capsule", "pickup"}},
        {"empty mask", 2.0f, 0, Q::UseGlobal, {}},
        {"negative radius", -1.0f, kAll, Q::UseGlobal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (Collider* col : Physics::OverlapSphere({0, 0, 0}, c.radius, c.mask, c.triggers))
            names.push_back(col->gameObject().name());
        EXPECT_EQ(names, c.names);
    }
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 2.0f, LayerMask::GetMask("Enemy")));
    // The nearest active surfaces, the enemy and the pickup, are 1.5 away, so a radius of 1.4
    // touches nothing.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1.4f));
}

TEST_F(RaycastTest, BoundsFollowPoseScaleAndState) {
    auto& box = Box("box", {1, 2, 3}, {2, 2, 2});
    box.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    EXPECT_VEC3_NEAR(box.bounds().center, Vector3(1, 2, 3), 1e-5f);
    // Bounds stay aligned with the world axes: a half size of 1 turned 45 degrees about Y spreads
    // to sqrt(2) on X and Z, while Y keeps 1.
    EXPECT_VEC3_NEAR(box.bounds().extents, Vector3(1.41421f, 1, 1.41421f), 1e-4f);

    auto& capsule = Capsule("capsule", {0, 0, 0}, 0.5f, 3.0f, 0);
    // The scale along the capsule's axis stretches only its height, so the half length is 3 * 2 /
    // 2 = 3; the radius follows the other two axes, which stay at 1.
    capsule.transform().SetLocalScale({2, 1, 1});  // 6 long on X, radius unchanged
    EXPECT_VEC3_NEAR(capsule.bounds().extents, Vector3(3, 0.5f, 0.5f), 1e-5f);

    box.SetEnabled(false);
    // A disabled collider reports bounds of zero size, so callers cannot rely on them for its
    // shape.
    EXPECT_EQ(box.bounds().size(), Vector3::zero);
}

}  // namespace
