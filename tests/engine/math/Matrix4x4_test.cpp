/*
 * Checks a 4x4 matrix type against results worked out separately: quaternion arithmetic for poses,
 * hand-computed elements for storage, products and projections. MatrixNear backs the comparison
 * macro used for whole matrices, while single points go through the shared vector assertions. The
 * pose table feeds one parameterized test that runs once per pose, and the remaining tests stand
 * alone. Products use column vectors, so the matrix on the right acts first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathAssertions.h"

using namespace engine;

namespace {

::testing::AssertionResult MatrixNear(const char* aExpr, const char* bExpr, const char*, const Matrix4x4& a,
                                      const Matrix4x4& b, float tolerance) {
    // Scans row by row and stops at the first element outside the tolerance, so a failure names
    // one position, not every mismatch.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (std::fabs(a(row, col) - b(row, col)) > tolerance)
                return ::testing::AssertionFailure() << aExpr << " and " << bExpr << " differ at (" << row << ", "
                                                     << col << "): " << a(row, col) << " vs " << b(row, col);
    return ::testing::AssertionSuccess();
}
// EXPECT_PRED_FORMAT3 also passes the source text of its three arguments, which is why MatrixNear
// takes three strings and leaves the tolerance's one unnamed.
#define EXPECT_MATRIX_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(MatrixNear, a, b, tol)

struct PoseCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    // GoogleTest finds this friend by argument-dependent lookup and prints the pose name in place
    // of a byte dump.
    friend void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }
};

const PoseCase kPoses[] = {
    {"Identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"Moved", {3, -2, 7}, {0, 0, 0}, {1, 1, 1}},
    {"Turned", {0, 0, 0}, {20, 45, -10}, {1, 1, 1}},
    {"Stretched", {0, 0, 0}, {0, 0, 0}, {2, 0.5f, 3}},
    {"All", {-1, 4, 2}, {-35, 170, 60}, {0.25f, 2, 1.5f}},
};

class MatrixPoseTest : public ::testing::TestWithParam<PoseCase> {};

// Scale, then rotation, then translation, as a transform places a point; the inverse undoes it.
TEST_P(MatrixPoseTest, TrsPlacesPointsAsScaleRotateTranslateAndItsInverseUndoesIt) {
    const PoseCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
    // The origin isolates the translation, the three unit points isolate one matrix column each,
    // and the last point mixes them all.
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}, Vector3{2, -3, 5}}) {
        SCOPED_TRACE(::testing::PrintToString(p));
        // Built without the matrix. For the Stretched pose, (2, -3, 5) scales to (4, -1.5, 15) and
        // stays there, as that pose neither turns nor moves.
        const Vector3 expected = q * Vector3::Scale(c.scale, p) + c.position;
        EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(p), expected, 1e-4f);
        EXPECT_VEC3_NEAR(m.MultiplyPoint(p), expected, 1e-4f);
        EXPECT_VEC3_NEAR(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-4f) << "a direction ignores the move";
        EXPECT_VEC3_NEAR(m.inverse().MultiplyPoint3x4(expected), p, 1e-4f);
    }
    EXPECT_MATRIX_NEAR(m * m.inverse(), Matrix4x4::identity, 1e-5f);
    EXPECT_MATRIX_NEAR(m.inverse() * m, Matrix4x4::identity, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Poses, MatrixPoseTest, ::testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixTest, StorageIsColumnMajorWithTheTranslationInTheLastColumn) {
    const Matrix4x4 t = Matrix4x4::Translate({5, 6, 7});
    EXPECT_EQ(t(0, 3), 5.0f);
    EXPECT_EQ(t(1, 3), 6.0f);
    EXPECT_EQ(t(2, 3), 7.0f);
    // Element (row, col) sits at col * 4 + row, so (0, 3) is index 12.
    EXPECT_EQ(t.data()[12], 5.0f) << "OpenGL reads the translation from elements 12..14";
    EXPECT_EQ(t.data()[14], 7.0f);
    const Matrix4x4 tt = t.transpose();
    EXPECT_EQ(tt(3, 0), 5.0f);
    EXPECT_EQ(tt(0, 3), 0.0f);
}

TEST(MatrixTest, AProductAppliesTheRightHandSideFirst) {
    const Matrix4x4 move = Matrix4x4::Translate({10, 0, 0});
    const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));  // forward to right
    // The turn takes (0, 0, 1) to (1, 0, 0), then the move adds 10 to x.
    EXPECT_VEC3_NEAR((move * turn).MultiplyPoint3x4({0, 0, 1}), Vector3(11, 0, 0), 1e-5f);
    // The move gives (10, 0, 1) first. The turn then sends z to x and x to -z, giving (1, 0, -10).
    EXPECT_VEC3_NEAR((turn * move).MultiplyPoint3x4({0, 0, 1}), Vector3(1, 0, -10), 1e-5f);
    const Vector4 v = move * Vector4{0, 0, 1, 1};
    EXPECT_EQ(v, (Vector4{10, 0, 1, 1}));
}

// Known values of OpenGL's matrices, worked by hand: fov 90 gives a focal length of 1.
TEST(MatrixTest, PerspectiveAndOrthoHoldOpenGlsElementsAndDepthRange) {
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 3.0f);
    Matrix4x4 expected;
    // Listed column by column: 1 / aspect 2 = 0.5, then (3 + 1) / (1 - 3) = -2 and 2 * 3 * 1 / (1
    // - 3) = -3. The -1 copies -z into w for the divide.
    expected.m = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0};
    EXPECT_MATRIX_NEAR(p, expected, 1e-6f);
    // Clip z is -2 * -1 - 3 = -1 and w is 1. At z = -3 the pair is 3 and 3, so the divide gives 1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-6f) << "the near plane at depth -1";
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -3}).z, 1.0f, 1e-6f) << "the far plane at depth 1";
    EXPECT_VEC3_NEAR(p.MultiplyPoint({2, 1, -1}), Vector3(1, 1, -1), 1e-6f) << "the top-right corner of the near plane";

    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 1, 3);
    // Width 4 gives 2 / 4 = 0.5, depth gives -2 / (3 - 1) = -1 and the offset is -(3 + 1) / 2 =
    // -2. The bottom row leaves w at 1, so depth is linear.
    expected.m = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -2, 1};
    EXPECT_MATRIX_NEAR(o, expected, 1e-6f);
    EXPECT_VEC3_NEAR(o.MultiplyPoint({2, 1, -1}), Vector3(1, 1, -1), 1e-6f);
    EXPECT_VEC3_NEAR(o.MultiplyPoint({-2, -1, -3}), Vector3(-1, -1, 1), 1e-6f);
}

}  // namespace
