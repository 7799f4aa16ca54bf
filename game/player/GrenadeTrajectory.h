#pragma once

// A ballistic arc from the spawn point, drawn every frame: thrown at throwAngle degrees with
// initialVelocity under the physics gravity, always along the world x axis, in resolution + 1
// points up to where it lands back at the start height. No level wires it.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/particles/LineRenderer.h"
#include "game/core/BaseMonobehaviour.h"

class GrenadeTrajectory : public BaseMonobehaviour {
public:
    // Reads the strength of the physics gravity.
    void Awake() override;
    void Update() override;

    void DrawTrajectory();
    std::vector<engine::Vector3> CalculateTrajectoryPoints() const;

    engine::Ref<engine::LineRenderer> lineRenderer;
    int resolution = 30;
    float throwAngle = 45.0f;  // degrees
    float initialVelocity = 10.0f;
    engine::Ref<engine::Transform> grenadeSpawnPoint;
    float gravity = 0.0f;
};
