#pragma once
// What a visible part looks like. Builders give one to every visible part; headless runs ignore it.
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// `size` is the part's full extent on each axis (a capsule or cylinder stands along Y), and
// `center` its middle in the object's own space: a unit's origin is at its feet, so its body's middle
// sits half its height above.
struct Shape {
    enum class Kind { Box, Sphere, Capsule, Cylinder };
    Kind kind = Kind::Box;
    Vector3 size{1, 1, 1};
    Color color{1, 1, 1, 1};
    std::string label;
    Vector3 center{};

    Shape() = default;
    Shape(Kind k, Vector3 s, Color c, std::string l = {}) : kind(k), size(s), color(c), label(std::move(l)) {}
};

}  // namespace engine
