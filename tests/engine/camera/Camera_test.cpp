/*
 * Checks how a camera maps between world space, screen pixels and viewport fractions, and how the
 * main camera is chosen. Expected values are worked out from the field of view, aspect and near
 * plane, and rest on a 1600 by 900 screen and a near plane at 0.3 unless a test changes the
 * resolution. The z of a screen point is depth along the camera's forward axis from its position,
 * and the round trips depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/math/Mathf.h"
#include "tests/engine/camera/CameraFixture.h"

using namespace engine;

namespace {

// Camera-space direction of a viewport point for a perspective camera, worked from the definition.
Vector3 ExpectedDirection(float fov, float aspect, float vx, float vy) {
    // t is half the height of the view at distance 1, so the viewport's 0..1 becomes -t..t upward
    // and the same times aspect sideways. With fov 90 and aspect 0.5625, t is 1 and the corner (1,
    // 1) gives (0.5625, 1, 1) before normalising.
    const float t = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    return Vector3((2 * vx - 1) * t * aspect, (2 * vy - 1) * t, 1).normalized();
}

TEST_F(CameraTest, TheRayThroughTheScreenCentreIsForwardFromTheNearPlane) {
    Camera& cam = MakeCamera("Main", {1, 2, 3}, {10, 30, 0});
    const Vector3 forward = cam.transform().forward();
    // The z of 123 must not matter: the ray starts on the near plane, whatever depth the screen
    // point carries.
    const Ray ray = cam.ScreenPointToRay({800, 450, 123});
    EXPECT_VEC3_NEAR(ray.direction, forward, 1e-5f);
    EXPECT_VEC3_NEAR(ray.origin, Vector3(1, 2, 3) + forward * 0.3f, 1e-5f);
    const Ray viewport = cam.ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_VEC3_NEAR(viewport.direction, forward, 1e-5f);
    EXPECT_VEC3_NEAR(ray.GetPoint(500), ray.origin + forward * 500.0f, 1e-3f);
}

struct LensCase {
    const char* name;
    float fov;
    int width;
    int height;
    friend void PrintTo(const LensCase& c, std::ostream* os) { *os << c.name; }
};

class CameraLensTest : public CameraTest, public ::testing::WithParamInterface<LensCase> {};

TEST_P(CameraLensTest, EdgesAndCornersMatchTheFieldOfViewAndAspect) {
    const LensCase& c = GetParam();
    Engine().screen().SetResolution(c.width, c.height);
    Camera& cam = MakeCamera("Main", {0, 1, 0}, {0, 90, 0});
    cam.SetFieldOfView(c.fov);
    // The cast prevents an integer division, which would turn 1600 / 900 into 1.
    const float aspect = static_cast<float>(c.width) / c.height;
    EXPECT_FLOAT_EQ(cam.aspect(), aspect);
    EXPECT_EQ(cam.pixelWidth(), c.width);
    EXPECT_EQ(cam.pixelHeight(), c.height);

    const Vector3 forward = cam.transform().forward();
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    // The field of view is vertical: the middle of the top edge lies fov / 2 from forward, 30
    // degrees for Landscape60, whatever the width.
    EXPECT_NEAR(Vector3::Angle(forward, cam.ScreenPointToRay({w / 2, h, 0}).direction), c.fov / 2, 1e-2f) << "top edge";
    EXPECT_NEAR(Vector3::Angle(forward, cam.ScreenPointToRay({w / 2, 0, 0}).direction), c.fov / 2, 1e-2f) << "bottom edge";
    // The sideways half angle scales by its tangent, not by the angle: for Landscape60, tan(30) *
    // 1.778 is about 1.026, so the right edge is about 45.7 degrees off forward.
    const float horizontal = std::atan(std::tan(c.fov * 0.5f * Mathf::Deg2Rad) * aspect) * Mathf::Rad2Deg;
    EXPECT_NEAR(Vector3::Angle(forward, cam.ScreenPointToRay({w, h / 2, 0}).direction), horizontal, 1e-2f) << "right edge";

    const Quaternion rot = cam.transform().rotation();
    EXPECT_VEC3_NEAR(cam.ScreenPointToRay({0, 0, 0}).direction, rot * ExpectedDirection(c.fov, aspect, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(cam.ScreenPointToRay({w, h, 0}).direction, rot * ExpectedDirection(c.fov, aspect, 1, 1), 1e-5f);
    // Bottom-left is bottom-left: down and to the camera's left (world -Z for a camera facing +X).
    const Vector3 bottomLeft = cam.ScreenPointToRay({0, 0, 0}).direction;
    EXPECT_LT(bottomLeft.y, 0.0f);
    EXPECT_GT(bottomLeft.z, 0.0f) << "the camera faces +X, so its left is +Z";
}

// Each name becomes part of a test's name, so names must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Lenses, CameraLensTest,
                         ::testing::Values(LensCase{"Landscape60", 60, 1600, 900}, LensCase{"Landscape40", 40, 1280, 720},
                                           LensCase{"Portrait90", 90, 720, 1280}, LensCase{"Square30", 30, 1000, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
    Camera& cam = MakeCamera("Main", {3, 1.5f, -4}, {15, -40, 0});
    const Vector3 points[] = {{0, 0, 0}, {5, 2, 8}, {-3, 4, 1}, {3, 1.5f, 20}, {-10, -1, 3}};
    for (const Vector3& p : points) {
        SCOPED_TRACE(::testing::PrintToString(p));
        const Vector3 screen = cam.WorldToScreenPoint(p);
        // Fatal on purpose: a point with zero or negative depth would make the way back below
        // meaningless.
        ASSERT_GT(screen.z, 0.0f);
        EXPECT_VEC3_NEAR(cam.ScreenToWorldPoint(screen), p, 1e-4f);
        const Vector3 viewport = cam.WorldToViewportPoint(p);
        EXPECT_VEC3_NEAR(cam.ViewportToScreenPoint(viewport), screen, 1e-2f);
    }
    const Vector3 ahead = cam.transform().position() + cam.transform().forward() * 10.0f;
    EXPECT_VEC3_NEAR(cam.WorldToScreenPoint(ahead), Vector3(800, 450, 10), 1e-3f);
    const Vector3 behind = cam.transform().position() - cam.transform().forward() * 5.0f;
    EXPECT_NEAR(cam.WorldToScreenPoint(behind).z, -5.0f, 1e-4f) << "behind the camera reads as negative depth";
}

TEST_F(CameraTest, ACrosshairPointAtDepthEightLiesOnItsRayEightUnitsAhead) {
    Camera& cam = MakeCamera("Main", {0, 1.6f, -2}, {5, 20, 0});
    const Vector3 crosshair{1040, 610, 8};
    const Vector3 p = cam.ScreenToWorldPoint(crosshair);
    // Depth 8 is measured along forward, so this off-centre point is farther than 8 from the
    // camera in a straight line.
    EXPECT_NEAR(Vector3::Dot(p - cam.transform().position(), cam.transform().forward()), 8.0f, 1e-4f);
    const Ray ray = cam.ScreenPointToRay(crosshair);
    // In a perspective view the near-plane origin lies on the line from the camera position to p,
    // so the difference points along the ray.
    const Vector3 fromOrigin = p - ray.origin;
    EXPECT_VEC3_NEAR(fromOrigin.normalized(), ray.direction, 1e-5f) << "on the crosshair's ray";
    EXPECT_VEC3_NEAR(cam.WorldToScreenPoint(p), crosshair, 1e-2f);
}

TEST_F(CameraTest, AnOrthographicCameraCastsParallelRays) {
    Camera& cam = MakeCamera("Ortho", {0, 0, -10});
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(5);
    const Ray corner = cam.ViewportPointToRay({1, 1, 0});
    EXPECT_VEC3_NEAR(corner.direction, Vector3::forward, 1e-6f);
    // The size is half the view's height: 5 up and 5 * 16 / 9, about 8.89, to the right. The
    // offset goes into the origin while the direction stays forward.
    EXPECT_VEC3_NEAR(corner.origin, Vector3(5 * 16.0f / 9.0f, 5, -10 + 0.3f), 1e-4f);
    // 2.5 is a quarter of the full height of 10, so y is 0.5 + 0.25 = 0.75. Depth counts from the
    // camera position, not the near plane: 0 - (-10) = 10.
    EXPECT_VEC3_NEAR(cam.WorldToViewportPoint({0, 2.5f, 0}), Vector3(0.5f, 0.75f, 10), 1e-5f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera& cam = MakeCamera("Main");
    EXPECT_FLOAT_EQ(cam.aspect(), 16.0f / 9.0f);
    Engine().screen().SetResolution(1080, 2340);
    EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 2340.0f);
    cam.SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    cam.ResetAspect();
    // The camera follows the screen again, so the present portrait ratio comes back, not the 16:9
    // it began with.
    EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 2340.0f);
}

TEST_F(CameraTest, MainIsTheEnabledMainCameraSwitchedOnLast) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    Camera& untagged = MakeCamera("Ui", {}, {}, "Untagged");
    // The untagged camera was switched on last, yet its tag keeps it out; allCameras counts it all
    // the same.
    EXPECT_EQ(Camera::main(), &second);
    EXPECT_EQ(Camera::allCameras().size(), 3u);

    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    second.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &second);
    first.gameObject().SetActive(false);
    first.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &first) << "switched on again: now the latest";

    first.gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::main(), &second) << "the tag is read when asked";
    Destroy(second.gameObject());
    // The destruction is complete after a frame. With second gone and first untagged, no main
    // camera is left, though two cameras still count.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    (void)untagged;
}

}  // namespace
