#pragma once
// A half-line: where it starts and the way it points. Cameras make them, physics casts them.
#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;  // always unit length (zero only if built from zero)

    constexpr Ray() = default;
    // The direction is normalised, so GetPoint(d) is d units along the ray.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
