#pragma once
// The unit meshes the shapes are drawn with, made once: triangle lists whose every vertex carries its
// face's normal, for flat shading. A MeshDraw's model matrix (world times the shape's size) stretches
// them to the part's size.
//   box:      1 x 1 x 1, centred;
//   sphere:   diameter 1, centred;
//   capsule:  height 2 along Y, diameter 1 (a cylinder of height 1 between two half spheres);
//   cylinder: height 2 along Y, diameter 1, with both caps.
//
// Winding: positions are in the engine's left-handed object space. worldToCamera flips Z into
// OpenGL's right-handed eye space, and there every triangle is counter-clockwise seen from outside,
// OpenGL's default front face, so back faces can be culled. In object space, with the usual cross
// product, Cross(b - a, c - a) of a triangle therefore points into the shape, against its normal.
// (A model matrix with a negative determinant, a mirrored part, turns the faces inside out.)
#include <vector>

#include "engine/core/Shape.h"
#include "engine/math/Vector3.h"

namespace render {

struct MeshVertex {
    engine::Vector3 position;
    engine::Vector3 normal;  // the face's, pointing out, in object space
};

struct UnitMesh {
    std::vector<MeshVertex> vertices;  // three per triangle
};

// The mesh of a kind, built on first use and kept for the process.
const UnitMesh& ShapeMesh(engine::Shape::Kind kind);

}  // namespace render
