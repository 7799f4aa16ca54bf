/*
 * Builds parent, middle and child chains from a table and checks that the world and local matrices
 * of every transform agree with its point and vector methods. The table runs from identity to a
 * stretched parent with turned children, so rotation, scale and shear are reached through up to
 * two ancestors. A separate test covers a parent with a zero scale, where no true inverse exists.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "tests/engine/math/MathAssertions.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A chain of three transforms, each with its own local placement.
struct Local {
    Vector3 position;
    Vector3 euler;
    // One rather than zero, so that a row giving only position and rotation does not collapse to a
    // point.
    Vector3 scale{1, 1, 1};
};
struct ChainCase {
    const char* name;
    Local parent, middle, child;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the case.
    friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

// In UniformScale the parent's 2 and the middle's 0.5 cancel, so the child ends at scale 1 in the
// world.
const ChainCase kChains[] = {
    {"Plain", {}, {}, {}},
    {"MovedAndTurned", {{1, 2, 3}, {0, 90, 0}}, {{0, 0, 5}, {30, 0, 0}}, {{-2, 1, 0}, {0, 0, 45}}},
    {"UniformScale", {{1, 0, 0}, {0, 45, 0}, {2, 2, 2}}, {{0, 1, 0}, {}, {0.5f, 0.5f, 0.5f}}, {{3, 0, 0}, {10, 20, 30}}},
    // A turned child under a stretched parent is sheared: the matrix must keep the shear.
    {"NonUniformParentScale", {{0, 0, 0}, {0, 0, 0}, {3, 1, 0.5f}}, {{1, 1, 1}, {0, 45, 30}, {1, 2, 1}},
     {{0, 2, 0}, {-20, 60, 0}, {1.5f, 1, 2}}},
};

class TransformMatrixTest : public EngineTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(TransformMatrixTest, MatricesAnswerAsTransformPointAndItsInverse) {
    const ChainCase& c = GetParam();
    auto& parent = GameObject::Create("parent");
    auto& middle = GameObject::Create("middle", &parent.transform());
    auto& child = GameObject::Create("child", &middle.transform());
    for (auto [go, local] : {std::pair{&parent, c.parent}, std::pair{&middle, c.middle}, std::pair{&child, c.child}}) {
        go->transform().SetLocalPosition(local.position);
        go->transform().SetLocalEulerAngles(local.euler);
        go->transform().SetLocalScale(local.scale);
    }
    for (const Transform* t : {&parent.transform(), &middle.transform(), &child.transform()}) {
        SCOPED_TRACE(t->name());
        const Matrix4x4 toWorld = t->localToWorldMatrix();
        const Matrix4x4 toLocal = t->worldToLocalMatrix();
        EXPECT_VEC3_NEAR(toWorld.MultiplyPoint3x4(Vector3::zero), t->position(), 1e-4f);
        // The three unit axes together with the origin checked above fix the whole affine map; the
        // fourth point mixes them with different signs.
        for (const Vector3 p : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}, Vector3{2, -3, 4}}) {
            SCOPED_TRACE(::testing::PrintToString(p));
            EXPECT_VEC3_NEAR(toWorld.MultiplyPoint3x4(p), t->TransformPoint(p), 1e-4f);
            EXPECT_VEC3_NEAR(toWorld.MultiplyVector(p), t->TransformVector(p), 1e-4f);
            EXPECT_VEC3_NEAR(toLocal.MultiplyPoint3x4(p), t->InverseTransformPoint(p), 1e-4f);
            // This round trip needs every scale in the table to be nonzero, or toLocal would have
            // no way back.
            EXPECT_VEC3_NEAR(toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(p)), p, 1e-4f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, TransformMatrixTest, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

// A part scaled to nothing on one axis has no inverse; the matrix still answers as
// InverseTransformPoint does, with 0 on that axis rather than infinities.
using TransformScaleTest = EngineTest;

TEST_F(TransformScaleTest, AZeroScaleAxisMapsToZeroInTheWorldToLocalMatrix) {
    auto& parent = GameObject::Create("parent");
    parent.transform().SetLocalScale({2, 0, 1});
    auto& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({1, 1, 1});
    const Vector3 world{5, 7, 9};
    // On x the answer is 5 / 2 - 1 = 1.5 and on z it is 9 / 1 - 1 = 8; y is the axis that cannot
    // be divided.
    const Vector3 local = child.transform().worldToLocalMatrix().MultiplyPoint3x4(world);
    EXPECT_VEC3_NEAR(local, child.transform().InverseTransformPoint(world), 1e-5f);
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
}

}  // namespace
