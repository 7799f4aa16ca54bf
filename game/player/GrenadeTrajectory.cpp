/*
 * Samples a throw's parabola at equal time steps and hands the points to a line renderer every
 * frame.
 */
#include "game/player/GrenadeTrajectory.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

void GrenadeTrajectory::Awake() {
    gravity = std::abs(engine::Physics::gravity().y);
    BaseMonobehaviour::Awake();
}

void GrenadeTrajectory::Update() { DrawTrajectory(); }

void GrenadeTrajectory::DrawTrajectory() {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->SetPositions(CalculateTrajectoryPoints());
}

std::vector<engine::Vector3> GrenadeTrajectory::CalculateTrajectoryPoints() const {
    const int n = std::max(resolution, 0);
    const engine::Vector3 start = grenadeSpawnPoint ? grenadeSpawnPoint->position() : transform().position();
    const float a = throwAngle * engine::Mathf::Deg2Rad;
    const float v = initialVelocity;
    // Without gravity the arc never comes down: every point stays at the start.
    const float flightTime = gravity > 0.0f ? 2.0f * v * std::sin(a) / gravity : 0.0f;
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    // The loop includes both ends, so resolution 30 gives 31 points; zero or a negative resolution
    // gives the start point alone.
    for (int i = 0; i <= n; ++i) {
        const float t = n > 0 ? flightTime * static_cast<float>(i) / static_cast<float>(n) : 0.0f;
        points.emplace_back(start.x + std::cos(a) * v * t, start.y + std::sin(a) * v * t - gravity * t * t / 2.0f,
                            start.z);
    }
    return points;
}
