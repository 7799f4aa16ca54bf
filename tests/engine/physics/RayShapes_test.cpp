// Ray and sphere casts against one collider at a time, with answers worked out by hand: exact to a
// tenth of a millimetre, grazing rays on either side of the surface, every capsule axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

constexpr float kInf = Physics::kInfinity;
// The grazing rays that must miss pass 0.0002 outside the surface, twice this tolerance.
constexpr float kTol = 1e-4f;
const float kR2 = std::sqrt(2.0f);

// One row of a table: a shape, a cast and the answer. Distance and normal count only when hits is
// true. The ray test takes a zero normal as "not checked"; the sphere cast test compares the
// normal on every hit, so its hitting rows must all give one.
struct ShapeCase {
    const char* name;
    // A function rather than a finished shape: the table is written before the row's engine
    // exists, and the shape must be created in that engine.
    std::function<Collider&()> build;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hits;
    float distance = 0.0f;
    Vector3 normal{};
};

std::string CaseName(const ShapeCase& c) { return c.name; }

class RayShapeTest : public PhysicsTest {
protected:
    // A world holding only the case's shape.
    Collider& Build(const ShapeCase& c) {
        // The old engine goes before the new one is made. Assigning straight away would construct
        // the second while the first is still alive, and the two would overlap.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        return c.build();
    }
};

// A 2 x 2 x 2 box at (0, 0, 10), turned and scaled as given.
Collider& MakeBox(Vector3 euler = {}, Vector3 scale = Vector3::one, Vector3 size = {2, 2, 2}) {
    // Scale multiplies size: depth 2 scaled by 4 is 8 deep, so the near face stands at 10 - 4 = 6.
    // Size is set on the collider and scale on the transform, which lets a row test either alone.
    auto& go = GameObject::Create("shape");
    go.transform().SetPosition({0, 0, 10});
    go.transform().SetRotation(Quaternion::Euler(euler));
    go.transform().SetLocalScale(scale);
    auto& c = go.AddComponent<BoxCollider>();
    c.SetSize(size);
    return c;
}

// Under uneven scale the sphere stays round and takes the largest axis: radius 0.5 with scale (1,
// 3, 1) becomes 1.5, and a ray from the origin meets it at 8.5.
Collider& MakeSphere(float radius, Vector3 scale = Vector3::one) {
    auto& go = GameObject::Create("shape");
    go.transform().SetPosition({0, 0, 10});
    go.transform().SetLocalScale(scale);
    auto& c = go.AddComponent<SphereCollider>();
    c.SetRadius(radius);
    return c;
}

// Radius 0.5, height 3 (cap centres 1 from the middle) at (0, 0, 10).
Collider& MakeCapsule(int axis, float height = 3.0f, Vector3 euler = {}) {
    // The axis is 0 for X, 1 for Y and 2 for Z. A height below twice the radius leaves no straight
    // side: 0.6 is less than 1, so the shape is a sphere of radius 0.5 about the middle.
    auto& go = GameObject::Create("shape");
    go.transform().SetPosition({0, 0, 10});
    go.transform().SetRotation(Quaternion::Euler(euler));
    auto& c = go.AddComponent<CapsuleCollider>();
    c.SetRadius(0.5f);
    c.SetHeight(height);
    c.SetDirection(axis);
    return c;
}

TEST_F(RayShapeTest, RaysMeetEachShapeWhereTheGeometrySays) {
    // The cap of the Y capsule seen by a ray at height 1.3 along Z: 0.4 in front of the cap centre.
    const float capFront = 10.0f - std::sqrt(0.25f - 0.09f);
    // Distances follow from the near surface. The diagonal ray from (-3, 0, 8) reaches x = -1
    // after 2 units on X and 2 on Z, so it travels 2 * sqrt(2). On the box turned 45 degrees the
    // front edge is at 10 - sqrt(2), and half a unit to the side the face lies half a unit deeper.
    // A ray that meets that edge exactly touches two faces, so its normal is left open. A ray that
    // starts on a surface misses the shape altogether; the far side does not answer in its place.
    const std::vector<ShapeCase> cases = {
        // Boxes.
        {"box face along Z", []() -> Collider& { return MakeBox(); }, {0, 0, 0}, Vector3::forward, kInf, true, 9, {0, 0, -1}},
        {"box face along -Y", []() -> Collider& { return MakeBox(); }, {0.3f, 7, 10.2f}, Vector3::down, kInf, true, 6,
         {0, 1, 0}},
        {"box face along -X", []() -> Collider& { return MakeBox(); }, {-5, 0.5f, 10}, Vector3::right, kInf, true, 4,
         {-1, 0, 0}},
        {"grazing just inside an edge", []() -> Collider& { return MakeBox(); }, {0.9999f, 0.9999f, 0}, Vector3::forward,
         kInf, true, 9, {0, 0, -1}},
        {"grazing just outside an edge", []() -> Collider& { return MakeBox(); }, {1.0002f, 0, 0}, Vector3::forward, kInf,
         false},
        {"grazing just above the top", []() -> Collider& { return MakeBox(); }, {0, 1.0002f, 0}, Vector3::forward, kInf,
         false},
        {"diagonal onto a corner's faces", []() -> Collider& { return MakeBox(); }, {-3, 0, 8}, Vector3(1, 0, 1), kInf,
         true, 2 * kR2, {-1, 0, 0}},
        {"turned 45 degrees: the edge in front", []() -> Collider& { return MakeBox({0, 45, 0}); }, {0, 0, 0},
         Vector3::forward, kInf, true, 10 - kR2, {}},
        {"turned 45 degrees: a face beside the edge", []() -> Collider& { return MakeBox({0, 45, 0}); }, {0.5f, 0, 0},
         Vector3::forward, kInf, true, 10 - kR2 + 0.5f, {1 / kR2, 0, -1 / kR2}},
        {"turned 90 degrees about X", []() -> Collider& { return MakeBox({90, 0, 0}, Vector3::one, {2, 6, 1}); },
         {0, 0, 0}, Vector3::forward, kInf, true, 7, {0, 0, -1}},
        {"scaled", []() -> Collider& { return MakeBox({}, {1, 1, 4}); }, {0, 0, 0}, Vector3::forward, kInf, true, 6,
         {0, 0, -1}},
        {"scaled and turned", []() -> Collider& { return MakeBox({0, 90, 0}, {4, 1, 1}); }, {0, 0, 0}, Vector3::forward,
         kInf, true, 6, {0, 0, -1}},
        {"thin plate edge on", []() -> Collider& { return MakeBox({}, Vector3::one, {2, 2, 0.01f}); }, {0, 0, 0},
         Vector3::forward, kInf, true, 9.995f, {0, 0, -1}},
        {"pointing away", []() -> Collider& { return MakeBox(); }, {0, 0, 0}, Vector3::back, kInf, false},
        {"starting on the face", []() -> Collider& { return MakeBox(); }, {0, 0, 9}, Vector3::forward, kInf, false},
        {"starting on the face, looking away", []() -> Collider& { return MakeBox(); }, {0, 0, 9}, Vector3::back, kInf,
         false},
        {"within max distance by a hair", []() -> Collider& { return MakeBox(); }, {0, 0, 0}, Vector3::forward, 9.0005f,
         true, 9, {0, 0, -1}},
        {"beyond max distance by a hair", []() -> Collider& { return MakeBox(); }, {0, 0, 0}, Vector3::forward, 8.9995f,
         false},
        // Spheres.
        {"sphere head on", []() -> Collider& { return MakeSphere(1); }, {0, 0, 0}, Vector3::forward, kInf, true, 9,
         {0, 0, -1}},
        {"sphere off centre", []() -> Collider& { return MakeSphere(1); }, {0.6f, 0, 0}, Vector3::forward, kInf, true,
         9.2f, {0.6f, 0, -0.8f}},
        {"sphere grazed inside", []() -> Collider& { return MakeSphere(1); }, {0, 0.9999f, 0}, Vector3::forward, kInf,
         true, 10 - std::sqrt(1 - 0.9999f * 0.9999f), {}},
        {"sphere grazed outside", []() -> Collider& { return MakeSphere(1); }, {0, 1.0002f, 0}, Vector3::forward, kInf,
         false},
        {"sphere scaled: the largest axis", []() -> Collider& { return MakeSphere(0.5f, {1, 3, 1}); }, {0, 0, 0},
         Vector3::forward, kInf, true, 8.5f, {0, 0, -1}},
        {"sphere from its surface", []() -> Collider& { return MakeSphere(1); }, {0, 0, 9}, Vector3::forward, kInf, false},
        {"sphere from far away", []() -> Collider& { return MakeSphere(1); }, {0, 0, -500}, Vector3::forward, kInf, true,
         509, {0, 0, -1}},
        // Capsules: the side, the cap along the axis, a cap from the side.
        {"Y capsule side", []() -> Collider& { return MakeCapsule(1); }, {0, 0.9f, 0}, Vector3::forward, kInf, true, 9.5f,
         {0, 0, -1}},
        {"Y capsule cap from above", []() -> Collider& { return MakeCapsule(1); }, {0, 5, 10}, Vector3::down, kInf, true,
         3.5f, {0, 1, 0}},
        {"Y capsule cap from the side", []() -> Collider& { return MakeCapsule(1); }, {0, 1.3f, 0}, Vector3::forward, kInf,
         true, capFront, {0, 0.3f / 0.5f, -0.4f / 0.5f}},
        {"Y capsule grazed past the cap", []() -> Collider& { return MakeCapsule(1); }, {0, 1.5002f, 0}, Vector3::forward,
         kInf, false},
        {"X capsule side", []() -> Collider& { return MakeCapsule(0); }, {0.9f, 0, 0}, Vector3::forward, kInf, true, 9.5f,
         {0, 0, -1}},
        {"X capsule cap along its axis", []() -> Collider& { return MakeCapsule(0); }, {-6, 0, 10}, Vector3::right, kInf,
         true, 4.5f, {-1, 0, 0}},
        {"Z capsule cap along its axis", []() -> Collider& { return MakeCapsule(2); }, {0, 0, 0}, Vector3::forward, kInf,
         true, 8.5f, {0, 0, -1}},
        {"Z capsule side", []() -> Collider& { return MakeCapsule(2); }, {0, 5, 10.9f}, Vector3::down, kInf, true, 4.5f,
         {0, 1, 0}},
        {"Z capsule along its axis, off centre", []() -> Collider& { return MakeCapsule(2); }, {0, 0.3f, 0},
         Vector3::forward, kInf, true, 8.6f, {0, 0.6f, -0.8f}},
        {"capsule too short for a side: a sphere", []() -> Collider& { return MakeCapsule(1, 0.6f); }, {0, 0.3f, 0},
         Vector3::forward, kInf, true, 9.6f, {0, 0.6f, -0.8f}},
        {"capsule turned onto its side", []() -> Collider& { return MakeCapsule(1, 3.0f, {90, 0, 0}); }, {0, 0, 0},
         Vector3::forward, kInf, true, 8.5f, {0, 0, -1}},
        {"capsule from the surface of its cap", []() -> Collider& { return MakeCapsule(2); }, {0, 0, 8.5f},
         Vector3::forward, kInf, false},
        {"capsule from the surface of its side", []() -> Collider& { return MakeCapsule(1); }, {0, 0, 9.5f},
         Vector3::forward, kInf, false},
    };
    // The engine is rebuilt for each row, so no shape from an earlier row can stand in the way of
    // the next ray.
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(CaseName(c));
        Collider& shape = Build(c);
        RaycastHit hit;
        // All layers are asked for, so only geometry and distance decide. The same cast then goes
        // through the form without a hit and through RaycastAll, and the three must agree.
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, Physics::AllLayers);
        // A wrong yes or no ends the whole test here, because the hit's fields mean nothing when
        // the ray missed.
        ASSERT_EQ(found, c.hits);
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, Physics::AllLayers), c.hits);
        EXPECT_EQ(Physics::RaycastAll(c.origin, c.direction, c.maxDistance, Physics::AllLayers).size(),
                  c.hits ? 1u : 0u);
        if (!found) continue;
        // The hit must name the very collider that Build returned, not just some collider.
        EXPECT_EQ(hit.collider.get(), &shape);
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        // Rows may give a direction of any length, so it is normalised before the distance is
        // applied: 2 * sqrt(2) along (1, 0, 1) from (-3, 0, 8) ends at (-1, 0, 10).
        EXPECT_VEC3_NEAR(hit.point, c.origin + c.direction.normalized() * c.distance, kTol);
        // Expected normals need not have unit length either; they are normalised before the
        // comparison.
        if (c.normal != Vector3::zero) {
            EXPECT_VEC3_NEAR(hit.normal, c.normal.normalized(), kTol);
        }
    }
}

TEST_F(RayShapeTest, SphereCastsMeetFacesEdgesCornersAndRoundShapes) {
    // Radius 0.5 against the 2 x 2 x 2 box at z = 10 (near face z = 9).
    const float cornerGap = std::sqrt(0.25f - 0.18f);  // 0.3 off the corner on X and Y
    // The distance is how far the sphere's centre travels. At x = 1.3 it runs 0.3 outside the
    // box's edge and stops sqrt(0.25 - 0.09) = 0.4 before z = 9, at 8.6. At the corner it is 0.3
    // off on both axes, which leaves sqrt(0.07), about 0.265, and a distance of about 8.735.
    // Against the sphere of radius 1 the radii add up to 1.5, so a centre 0.9 to the side stops at
    // 10 - 1.2 = 8.8. From z = 8.6 the cast sphere already reaches 9.1, inside the box, and a
    // shape overlapped at the start is not reported.
    const std::vector<ShapeCase> cases = {
        {"box face", []() -> Collider& { return MakeBox(); }, {0, 0, 0}, Vector3::forward, kInf, true, 8.5f, {0, 0, -1}},
        {"box edge", []() -> Collider& { return MakeBox(); }, {1.3f, 0, 0}, Vector3::forward, kInf, true, 8.6f,
         {0.6f, 0, -0.8f}},
        {"box corner", []() -> Collider& { return MakeBox(); }, {1.3f, 1.3f, 0}, Vector3::forward, kInf, true,
         9 - cornerGap, {0.3f, 0.3f, -cornerGap}},
        {"box missed by a hair", []() -> Collider& { return MakeBox(); }, {1.5002f, 0, 0}, Vector3::forward, kInf, false},
        {"box from above", []() -> Collider& { return MakeBox(); }, {0.2f, 4, 10.4f}, Vector3::down, kInf, true, 2.5f,
         {0, 1, 0}},
        {"turned box edge first", []() -> Collider& { return MakeBox({0, 45, 0}); }, {0, 0, 0}, Vector3::forward, kInf,
         true, 10 - kR2 - 0.5f, {0, 0, -1}},
        {"sphere", []() -> Collider& { return MakeSphere(1); }, {0, 0, 0}, Vector3::forward, kInf, true, 8.5f, {0, 0, -1}},
        {"sphere off centre", []() -> Collider& { return MakeSphere(1); }, {0.9f, 0, 0}, Vector3::forward, kInf, true,
         10 - std::sqrt(2.25f - 0.81f), {0.6f, 0, -std::sqrt(2.25f - 0.81f) / 1.5f}},
        {"capsule side", []() -> Collider& { return MakeCapsule(1); }, {0, 0, 0}, Vector3::forward, kInf, true, 9, {0, 0, -1}},
        {"capsule cap from above", []() -> Collider& { return MakeCapsule(1); }, {0, 5, 10}, Vector3::down, kInf, true, 3,
         {0, 1, 0}},
        {"short of the box", []() -> Collider& { return MakeBox(); }, {0, 0, 0}, Vector3::forward, 8.4f, false},
        {"touching at the start", []() -> Collider& { return MakeBox(); }, {0, 0, 8.6f}, Vector3::forward, kInf, false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(CaseName(c));
        Collider& shape = Build(c);
        RaycastHit hit;
        // The radius is fixed at 0.5 because every distance in the table is worked out for it.
        const bool found = Physics::SphereCast(c.origin, 0.5f, c.direction, hit, c.maxDistance, Physics::AllLayers);
        ASSERT_EQ(found, c.hits);
        if (!found) continue;
        EXPECT_EQ(hit.collider.get(), &shape);
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        // The corner's row gives the normal as the offset from corner to centre, which has the
        // length of the radius, 0.5. It must be brought to unit length before it is compared and
        // before it is scaled to find the touching point.
        const Vector3 n = c.normal.normalized();
        EXPECT_VEC3_NEAR(hit.normal, n, kTol);
        // The touching point: the sphere's centre there, a radius back along the normal.
        EXPECT_VEC3_NEAR(hit.point, c.origin + c.direction.normalized() * c.distance - n * 0.5f, kTol);
    }
}

// Checks that the answer comes from distance rather than from creation order, and that creation
// order settles an exact tie.
TEST_F(RayShapeTest, TheClosestHitWinsWhateverTheOrderOfCreation) {
    // Thirty boxes in a row along Z, made in a shuffled order, and a ray from several places.
    std::vector<int> order(30);
    for (int i = 0; i < 30; ++i) order[static_cast<std::size_t>(i)] = i;
    // The fixed seed gives the same order on each run with a given standard library, so a failure
    // can be repeated.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order) {
        auto& go = GameObject::Create("box " + std::to_string(i));
        // Centres stand 3 apart and the boxes keep their default unit size, so box i fills z from
        // 3i - 0.5 to 3i + 0.5 with gaps of 2 between.
        go.transform().SetPosition({0, 0, 3.0f * static_cast<float>(i)});
        go.AddComponent<BoxCollider>();
    }
    // Two boxes in the same place: the older one answers.
    auto& first = GameObject::Create("twin a");
    // The twins stand at x = 10, clear of the row, so neither group shows up in the other's casts.
    first.transform().SetPosition({10, 0, 0});
    first.AddComponent<BoxCollider>();
    auto& second = GameObject::Create("twin b");
    second.transform().SetPosition({10, 0, 0});
    second.AddComponent<BoxCollider>();

    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        const char* expect;
        float distance;
    };
    // From z = 40 the ray starts behind box 13, which ends at 39.5, and meets box 14 at 41.5.
    // Looking back from 100, the far face of box 29 is at 87.5. The slanting ray reaches x = -0.5
    // after 2.5 units on each axis, at z = 32.8, which is within box 11 (32.5 to 33.5).
    const std::vector<Case> cases = {
        {"from before the row", {0, 0, -10}, Vector3::forward, "box 0", 9.5f},
        {"from between two boxes", {0, 0, 40}, Vector3::forward, "box 14", 1.5f},
        {"backwards from the far end", {0, 0, 100}, Vector3::back, "box 29", 12.5f},
        {"slanting into the row", {-3, 0, 30.3f}, Vector3(1, 0, 1), "box 11", 2.5f * kR2},
        {"twins", {10, 0, -5}, Vector3::forward, "twin a", 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // Mask and distance are left at their defaults here: the boxes are on layer 0 and the ray
        // is open-ended.
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        // The sphere must pick the same box, but it touches sooner by its radius, 0.25 when head
        // on, so only the name is compared.
        ASSERT_TRUE(Physics::SphereCast(c.origin, 0.25f, c.direction, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), c.expect);
    }
    // Every box of the row is listed, including those hidden behind the first; the twins are off
    // the ray.
    EXPECT_EQ(Physics::RaycastAll({0, 0, -10}, Vector3::forward).size(), 30u);
}

}  // namespace
