/*
 * Checks the triangle meshes built for each kind of shape: that faces point outwards with the
 * right winding, that the surface has no holes, and that it fills its expected bounds. Each test
 * runs once for every kind listed at the end and reads the mesh as a plain list in which three
 * vertices in a row make a triangle.
 */
#include "render/ShapeMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

using engine::Shape;
using engine::Vector3;

namespace {

struct MeshCase {
    std::string name;
    Shape::Kind kind;
    Vector3 halfExtents;
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class ShapeMeshTest : public ::testing::TestWithParam<MeshCase> {};

// worldToCamera's flip of Z, from the engine's left-handed space into OpenGL's right-handed eye space.
Vector3 FlipZ(Vector3 v) { return {v.x, v.y, -v.z}; }

TEST_P(ShapeMeshTest, FacesPointOutAndAreCounterClockwiseInEyeSpace) {
    const auto& mesh = render::ShapeMesh(GetParam().kind);
    ASSERT_FALSE(mesh.vertices.empty());
    // The loops step by three and read i + 2, so a leftover vertex would take them past the end.
    ASSERT_EQ(mesh.vertices.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
        const auto& a = mesh.vertices[i];
        const auto& b = mesh.vertices[i + 1];
        const auto& c = mesh.vertices[i + 2];
        SCOPED_TRACE("triangle " + std::to_string(i / 3));
        // One normal per face, of unit length, square to the face's edges.
        EXPECT_TRUE(a.normal == b.normal && b.normal == c.normal);
        EXPECT_NEAR(a.normal.magnitude(), 1.0f, 1e-4f);
        // The edges are normalized first, so the tolerance is on the angle and is equally strict
        // for small and large triangles.
        EXPECT_NEAR(Vector3::Dot(a.normal, (b.position - a.position).normalized()), 0.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(a.normal, (c.position - a.position).normalized()), 0.0f, 1e-3f);
        // Away from the centre (every shape is convex round the origin).
        const Vector3 centroid = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(Vector3::Dot(a.normal, centroid), 0.0f);
        // Seen from outside in eye space, the corners go anticlockwise: the right-handed cross product
        // of the flipped corners points along the flipped normal.
        const Vector3 ea = FlipZ(a.position), eb = FlipZ(b.position), ec = FlipZ(c.position);
        // Mirroring Z reverses the sense in which corners go round, so the corners and the normal
        // must both be flipped before they are compared.
        const Vector3 winding = Vector3::Cross(eb - ea, ec - ea);
        EXPECT_GT(Vector3::Dot(winding, FlipZ(a.normal)), 0.0f);
    }
}

TEST_P(ShapeMeshTest, IsClosedWithEveryEdgeSharedByTwoFacesWoundOppositeWays) {
    const auto& mesh = render::ShapeMesh(GetParam().kind);
    using Key = std::tuple<long, long, long>;
    const auto key = [](Vector3 p) {
        // Rounding to a ten-thousandth gives corners that neighbouring faces computed separately
        // the same key despite small float differences.
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    // Counts directed edges, from one corner to the next, so A to B and B to A are separate
    // entries. In a closed surface with consistent winding each occurs exactly once.
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3)
        for (std::size_t k = 0; k < 3; ++k)
            ++edges[{key(mesh.vertices[i + k].position), key(mesh.vertices[i + (k + 1) % 3].position)}];
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "an edge is walked the same way by two faces";
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "an edge has no face on its other side";
    }
}

TEST_P(ShapeMeshTest, SpansTheUnitSizeOfItsKind) {
    const auto& mesh = render::ShapeMesh(GetParam().kind);
    // Starts inside out, with lo above hi, so the first vertex replaces both.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : mesh.vertices) lo = Vector3::Min(lo, v.position), hi = Vector3::Max(hi, v.position);
    const Vector3 h = GetParam().halfExtents;
    for (int axis = 0; axis < 3; ++axis) {
        // Comparing both ends with plus and minus the half extent checks the size and also that
        // the mesh is centred on the origin.
        EXPECT_NEAR(lo[axis], -h[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], h[axis], 1e-4f) << "axis " << axis;
    }
}

// Capsule and cylinder have a half height of 1, so they are 2 tall and 1 across, while the box and
// sphere are 1 in each direction.
INSTANTIATE_TEST_SUITE_P(Kinds, ShapeMeshTest,
                         ::testing::Values(MeshCase{"Box", Shape::Kind::Box, {0.5f, 0.5f, 0.5f}},
                                           MeshCase{"Sphere", Shape::Kind::Sphere, {0.5f, 0.5f, 0.5f}},
                                           MeshCase{"Capsule", Shape::Kind::Capsule, {0.5f, 1.0f, 0.5f}},
                                           MeshCase{"Cylinder", Shape::Kind::Cylinder, {0.5f, 1.0f, 0.5f}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
