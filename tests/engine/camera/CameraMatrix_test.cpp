/*
 * Checks that the camera's matrices, used the way OpenGL uses them, put points on the same pixels
 * as the engine's own screen mapping. ThroughGl does the OpenGL side by hand, and the
 * parameterised tests run it over a table of poses, lenses and screen sizes. They also check that
 * depth rises from -1 at the near plane to 1 at the far plane. The last test looks at the view
 * matrix alone, with numbers simple enough to follow on paper.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/camera/CameraFixture.h"

using namespace engine;

namespace {

// Where OpenGL puts a world point: through the camera's matrices, the divide, then the window's pixels
// counted from the bottom-left ((ndc + 1) / 2 * size).
struct GlPoint {
    Vector3 ndc;
    Vector2 pixel;
};
// The view matrix is applied first, then the projection. In perspective w grows with the distance
// ahead, so a point level with the camera would divide by zero; callers pass points in front of
// it. An ndc x of 0 on a 1600-pixel screen lands on pixel 800.
GlPoint ThroughGl(const Camera& cam, Vector3 world) {
    const Vector4 clip = cam.projectionMatrix() * (cam.worldToCameraMatrix() * Vector4{world.x, world.y, world.z, 1});
    const Vector3 ndc{clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
    return {ndc, {(ndc.x + 1) * 0.5f * static_cast<float>(cam.pixelWidth()),
                  (ndc.y + 1) * 0.5f * static_cast<float>(cam.pixelHeight())}};
}

struct ViewCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float fov;
    int width, height;
    bool orthographic = false;
    float aspectOverride = 0;  // 0 follows the screen
    friend void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }
};

// The views differ in what could go wrong: all three axes turned at once, narrow and wide lenses,
// a portrait screen, a camera looking almost straight down, and an aspect of 1.5 on a square
// screen, where the matrices must follow the camera and not the window.
const ViewCase kViews[] = {
    {"AtTheOrigin", {0, 0, 0}, {0, 0, 0}, 60, 1600, 900},
    {"FollowCameraPose", {2, 3, -6}, {15, 30, 0}, 60, 1280, 720},
    {"ScopeZoom", {-5, 1.6f, 10}, {-5, 200, 0}, 15, 1920, 1080},
    {"RolledAndPortrait", {1, 2, 3}, {40, -70, 25}, 90, 720, 1280},
    {"SquareWithAspectSet", {0, 10, 0}, {89, 0, 0}, 45, 1000, 1000, false, 1.5f},
    {"Orthographic", {3, 4, 5}, {30, 45, 0}, 60, 1600, 900, true},
};

class CameraMatrixTest : public CameraTest, public ::testing::WithParamInterface<ViewCase> {
protected:
    Camera& Make() {
        const ViewCase& c = GetParam();
        // Replaces the fixture's 1600x900 before the camera is made, so the case's own size
        // decides the aspect unless the case overrides it.
        Engine().screen().SetResolution(c.width, c.height);
        Camera& cam = MakeCamera("Main", c.position, c.euler);
        cam.SetFieldOfView(c.fov);
        cam.SetOrthographic(c.orthographic);
        cam.SetOrthographicSize(4);
        // The depths used by the tests depend on these planes: 0.31 and 0.5 lie just beyond the
        // near one, 450 and 499 just short of the far one.
        cam.SetNearClipPlane(0.3f);
        cam.SetFarClipPlane(500);
        if (c.aspectOverride > 0) cam.SetAspect(c.aspectOverride);
        return cam;
    }
};

TEST_P(CameraMatrixTest, OpenGlPixelsAgreeWithWorldToScreenPoint) {
    Camera& cam = Make();
    // Points all over the view at several depths, placed through the engine's own inverse mapping.
    for (const float depth : {0.5f, 3.0f, 40.0f, 450.0f})
        for (const Vector2 v : {Vector2{0.5f, 0.5f}, Vector2{0.1f, 0.2f}, Vector2{0.9f, 0.15f}, Vector2{0.3f, 0.95f},
                                Vector2{0.99f, 0.99f}}) {
            // Viewport (0.5, 0.5) is the middle of the view and the third value is the distance
            // ahead, so the points are in view whatever the camera's pose.
            const Vector3 world = cam.ViewportToWorldPoint({v.x, v.y, depth});
            SCOPED_TRACE(::testing::Message() << "viewport " << v.x << "," << v.y << " depth " << depth);
            const Vector3 screen = cam.WorldToScreenPoint(world);
            const GlPoint gl = ThroughGl(cam, world);
            // The tolerance is in pixels: a twentieth of one.
            EXPECT_NEAR(gl.pixel.x, screen.x, 0.05f);
            EXPECT_NEAR(gl.pixel.y, screen.y, 0.05f);
            EXPECT_GT(gl.ndc.z, -1.0f);
            EXPECT_LT(gl.ndc.z, 1.0f) << "in view: inside the depth range";
        }
}

TEST_P(CameraMatrixTest, DepthGrowsWithDistanceAndRightAndUpStayRightAndUp) {
    Camera& cam = Make();
    const Transform& t = cam.transform();
    // The near plane's depth, so the first point, just behind that plane, must already come out
    // above it.
    float last = -1.0f;
    // Perspective depth bunches up towards the far plane: 5 units ahead is already about 0.88 and
    // 50 units about 0.99. The steps are wide enough for the growth to show in a float.
    for (const float d : {0.31f, 1.0f, 5.0f, 50.0f, 499.0f}) {
        const float z = ThroughGl(cam, t.position() + t.forward() * d).ndc.z;
        EXPECT_GT(z, last) << "depth " << d;
        last = z;
    }
    // Moving sideways or up from here keeps the distance ahead the same, so just one pixel
    // coordinate should change. The camera's own axes are used, which makes this hold for the
    // rolled view too.
    const Vector3 ahead = t.position() + t.forward() * 10.0f;
    const Vector2 centre = ThroughGl(cam, ahead).pixel;
    EXPECT_GT(ThroughGl(cam, ahead + t.right()).pixel.x, centre.x) << "the camera's right is the window's right";
    EXPECT_NEAR(ThroughGl(cam, ahead + t.right()).pixel.y, centre.y, 0.05f);
    EXPECT_GT(ThroughGl(cam, ahead + t.up()).pixel.y, centre.y) << "the camera's up is the window's up";
    EXPECT_NEAR(ThroughGl(cam, ahead + t.up()).pixel.x, centre.x, 0.05f);
    EXPECT_NEAR(ThroughGl(cam, t.position() + t.forward() * 0.3f).ndc.z, -1.0f, 1e-4f) << "the near plane";
    EXPECT_NEAR(ThroughGl(cam, t.position() + t.forward() * 500.0f).ndc.z, 1.0f, 1e-3f) << "the far plane";
}

INSTANTIATE_TEST_SUITE_P(Views, CameraMatrixTest, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

// Eye space is OpenGL's: right-handed, the camera at the origin looking down -Z, its scale left out.
TEST_F(CameraTest, WorldToCameraLooksDownMinusZWithoutTheObjectsScale) {
    // A turn of 90 degrees about Y points the camera along world +X, with its right towards world
    // -Z.
    Camera& cam = MakeCamera("Main", {1, 2, 3}, {0, 90, 0});
    // If the scale entered the matrix, the point 5 units ahead would come out at a third of that
    // distance.
    cam.transform().SetLocalScale({3, 3, 3});
    const Matrix4x4 view = cam.worldToCameraMatrix();
    EXPECT_VEC3_NEAR(view.MultiplyPoint3x4({1, 2, 3}), Vector3(0, 0, 0), 1e-5f);
    // The point is (5, 0, 0) away from the camera, straight along its view, hence 5 units down -Z.
    EXPECT_VEC3_NEAR(view.MultiplyPoint3x4({6, 2, 3}), Vector3(0, 0, -5), 1e-5f) << "ahead (world +X) is -Z";
    EXPECT_VEC3_NEAR(view.MultiplyPoint3x4({1, 2, 1}), Vector3(2, 0, 0), 1e-5f) << "its right (world -Z) is +X";
    EXPECT_VEC3_NEAR(view.MultiplyPoint3x4({1, 4, 3}), Vector3(0, 2, 0), 1e-5f);
}

}  // namespace
