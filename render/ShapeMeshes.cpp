#include "render/ShapeMeshes.h"

#include <cmath>
#include <numbers>

namespace render {

namespace {

using engine::Vector3;

constexpr int kSlices = 24;  // around Y
constexpr int kStacks = 12;  // pole to pole on a sphere

// Adds one triangle of a convex shape centred at the origin, its normal the face's pointing out and
// its corners wound as the header says, whatever order they came in. Degenerate ones (at the poles)
// are left out.
void AddTriangle(UnitMesh& mesh, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    const float length = n.magnitude();
    if (length < 1e-7f) return;
    n /= length;
    const Vector3 centroid = (a + b + c) / 3.0f;
    if (Vector3::Dot(n, centroid) < 0.0f) n = -n, std::swap(b, c);
    // Now the cross product points out; the convention wants it in.
    std::swap(b, c);
    mesh.vertices.push_back({a, n});
    mesh.vertices.push_back({b, n});
    mesh.vertices.push_back({c, n});
}

void AddQuad(UnitMesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

UnitMesh MakeBox() {
    UnitMesh mesh;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            // The face's four corners, round its centre.
            Vector3 corners[4];
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
            for (int k = 0; k < 4; ++k) {
                corners[k][axis] = side;
                corners[k][u] = us[k];
                corners[k][v] = vs[k];
            }
            AddQuad(mesh, corners[0], corners[1], corners[2], corners[3]);
        }
    }
    return mesh;
}

Vector3 OnCircle(int slice, float radius, float y) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(slice % kSlices) / kSlices;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A half sphere of radius 0.5 around (0, centreY, 0), towards +Y (up) or -Y.
void AddDome(UnitMesh& mesh, float centreY, bool up) {
    const int rings = kStacks / 2;
    for (int ring = 0; ring < rings; ++ring) {
        // From the equator (0) to the pole (rings).
        const auto at = [&](int slice, int r) {
            if (r == rings) return Vector3{0.0f, centreY + (up ? 0.5f : -0.5f), 0.0f};  // the pole, exactly
            const float polar = 0.5f * std::numbers::pi_v<float> * static_cast<float>(r) / rings;
            const float y = 0.5f * std::sin(polar);
            return OnCircle(slice, 0.5f * std::cos(polar), centreY + (up ? y : -y));
        };
        for (int s = 0; s < kSlices; ++s)
            AddQuad(mesh, at(s, ring), at(s + 1, ring), at(s + 1, ring + 1), at(s, ring + 1));
    }
}

// The side of a tube of radius 0.5 from y0 to y1, and its caps when asked.
void AddTube(UnitMesh& mesh, float y0, float y1, bool caps) {
    for (int s = 0; s < kSlices; ++s) {
        AddQuad(mesh, OnCircle(s, 0.5f, y0), OnCircle(s + 1, 0.5f, y0), OnCircle(s + 1, 0.5f, y1),
                OnCircle(s, 0.5f, y1));
        if (caps) {
            AddTriangle(mesh, {0, y0, 0}, OnCircle(s, 0.5f, y0), OnCircle(s + 1, 0.5f, y0));
            AddTriangle(mesh, {0, y1, 0}, OnCircle(s, 0.5f, y1), OnCircle(s + 1, 0.5f, y1));
        }
    }
}

UnitMesh MakeSphere() {
    UnitMesh mesh;
    AddDome(mesh, 0.0f, true);
    AddDome(mesh, 0.0f, false);
    return mesh;
}

UnitMesh MakeCapsule() {
    UnitMesh mesh;
    AddTube(mesh, -0.5f, 0.5f, false);
    AddDome(mesh, 0.5f, true);
    AddDome(mesh, -0.5f, false);
    return mesh;
}

UnitMesh MakeCylinder() {
    UnitMesh mesh;
    AddTube(mesh, -1.0f, 1.0f, true);
    return mesh;
}

}  // namespace

const UnitMesh& ShapeMesh(engine::Shape::Kind kind) {
    static const UnitMesh box = MakeBox();
    static const UnitMesh sphere = MakeSphere();
    static const UnitMesh capsule = MakeCapsule();
    static const UnitMesh cylinder = MakeCylinder();
    switch (kind) {
        case engine::Shape::Kind::Sphere: return sphere;
        case engine::Shape::Kind::Capsule: return capsule;
        case engine::Shape::Kind::Cylinder: return cylinder;
        case engine::Shape::Kind::Box: break;
    }
    return box;
}

}  // namespace render
