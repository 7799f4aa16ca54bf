#pragma once
// A source of randomness; each engine has its own (Engine::random()). Sequences depend only on the
// seed, never on the platform or standard library, so replays and tests reproduce exactly.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) { Seed(seed); }

    // Restarts the sequence; the same seed always gives the same draws.
    void Seed(std::uint32_t seed);

    // Raw 32 uniform bits; every other draw is built from these.
    std::uint32_t NextUInt();
    // [0, 1], both ends included.
    float value();
    // [min, max], both ends included. Order of the bounds does not matter.
    float Range(float minInclusive, float maxInclusive);
    // [min, max); returns min when max <= min. Unbiased over the whole int range.
    int Range(int minInclusive, int maxExclusive);
    // Uniform over the disc / ball of radius 1 (boundary included).
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    // Uniform unit-length direction.
    Vector3 onUnitSphere();

private:
    std::uint32_t state_[4] = {};
};

}  // namespace engine
