/*
 * Compares the points of a computed throw arc with the closed formulas for a 45 degree throw, and
 * checks that a frame copies the same points into the line renderer. Make() wires the spawn point
 * and the renderer by hand; the tests then call the calculation directly, so the formulas are
 * checked apart from the drawing. The degenerate inputs, zero resolution and zero gravity, must
 * give the start point and no division by zero.
 */
#include "game/player/GrenadeTrajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/particles/LineRenderer.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

class GrenadeTrajectoryTest : public EngineTest {
protected:
    GrenadeTrajectory& Make(const Vector3& start) {
        auto& go = engine::GameObject::Create("Trajectory");
        auto& arc = go.AddComponent<GrenadeTrajectory>();
        auto& spawn = engine::GameObject::Create("Spawn");
        spawn.transform().SetPosition(start);
        arc.grenadeSpawnPoint = &spawn.transform();
        arc.lineRenderer = &go.AddComponent<engine::LineRenderer>();
        return arc;
    }
};

TEST_F(GrenadeTrajectoryTest, TheArcRisesAlongXAndLandsAtTheStartHeightUnderThePhysicsGravity) {
    const Vector3 start{1, 2, 3};
    GrenadeTrajectory& arc = Make(start);
    const float g = std::abs(engine::Physics::gravity().y);
    ASSERT_GT(g, 0.0f);
    EXPECT_FLOAT_EQ(arc.gravity, g);

    const std::vector<Vector3> points = arc.CalculateTrajectoryPoints();
    // 30 equal steps need 31 points, both ends included, so index 15 is exactly half way.
    ASSERT_EQ(points.size(), 31u);
    // s is both the sine and the cosine of 45 degrees. The top is (v * s)^2 / (2g) = 50 / (2g)
    // above the start: with g at 9.81 that is about 2.55, and the range about 10.19.
    const float v = 10.0f, s = std::sqrt(0.5f);
    const float range = v * v / g;  // at 45 degrees
    EXPECT_NEAR(points.front().x, start.x, 1e-5f);
    EXPECT_NEAR(points.front().y, start.y, 1e-5f);
    EXPECT_NEAR(points.back().x, start.x + range, 1e-3f);
    EXPECT_NEAR(points.back().y, start.y, 1e-3f);
    EXPECT_NEAR(points[15].y, start.y + (v * s) * (v * s) / (2 * g), 1e-3f);  // the top, half way
    for (const Vector3& p : points) EXPECT_FLOAT_EQ(p.z, start.z);

    Frames(1);
    ASSERT_EQ(arc.lineRenderer->positionCount(), 31);
    EXPECT_EQ(arc.lineRenderer->GetPosition(30), points.back());
}

TEST_F(GrenadeTrajectoryTest, NoGravityOrNoResolutionKeepsThePointsAtTheStart) {
    const Vector3 start{0, 1, 0};
    GrenadeTrajectory& arc = Make(start);
    arc.resolution = 0;
    EXPECT_EQ(arc.CalculateTrajectoryPoints(), std::vector<Vector3>{start});
    arc.resolution = 4;
    // Without gravity the arc never comes down again, so there is no flight time to divide; each
    // point stays at the start.
    arc.gravity = 0.0f;
    for (const Vector3& p : arc.CalculateTrajectoryPoints()) EXPECT_EQ(p, start);
}

}  // namespace
