/*
 * Checks how render::BuildDrawList turns a DrawSnapshot and a viewport into a DrawList: world
 * meshes, world triangles, the camera's matrices and the ordered interface commands. A test fills
 * the fixture's snapshot, builds, and reads the list, often through Order(), which flattens the
 * commands into short strings. The world part needs a camera in the snapshot, while the interface
 * part works without one. Snapshot rectangles have y running up and window pixels have y running
 * down, so expected window values come from 720 minus the screen y. Text widths come from
 * FixedWidthMeasure, which keeps expected positions easy to work out by hand: a character of size
 * 20 is 10 pixels wide.
 */
#include "render/DrawList.h"
#include "render/ShapeMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/render/FixedWidthMeasure.h"

using engine::Color;
using engine::DrawSnapshot;
using engine::Matrix4x4;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::WidgetItem;
using render::UiCommand;

namespace {

using Kind = UiCommand::Kind;

// A camera at (5, 0, -10) looking along +Z, by hand: eye = (x - 5, y, -(z + 10)).
engine::CameraItem CameraLookingForward() {
    engine::CameraItem camera;
    camera.position = {5, 0, -10};
    // Only the x offset and the z row differ from identity. The z row is negated because eye space
    // looks along -Z: the world point (5, 0, 10) becomes (0, 0, -20), so what lies ahead has a
    // negative eye z.
    camera.worldToCamera(0, 3) = -5.0f;
    camera.worldToCamera(2, 2) = -1.0f;
    camera.worldToCamera(2, 3) = -10.0f;
    // The full vertical angle in degrees. Half of it sets the projection's y scale, 1 / tan(30
    // degrees), about 1.732.
    camera.fieldOfView = 60.0f;
    return camera;
}

// The rectangle is x, y, width, height in screen pixels with y up, so {100, 600, 200, 100} ends up
// between window y 20 and 120.
WidgetItem Image(std::string name, Rect rect, Color color = Color::white) {
    WidgetItem w;
    w.kind = WidgetItem::Kind::Image;
    w.objectName = std::move(name);
    w.rect = rect;
    w.color = color;
    return w;
}

WidgetItem Label(std::string name, Rect rect, std::string text, float fontSize,
                 engine::TextAlignment alignment = engine::TextAlignment::Center) {
    WidgetItem w;
    w.kind = WidgetItem::Kind::Text;
    w.objectName = std::move(name);
    w.rect = rect;
    w.text = std::move(text);
    w.fontSize = fontSize;
    w.alignment = alignment;
    return w;
}

// Uses EXPECT rather than ASSERT, so both coordinates are reported and the calling test carries
// on. The tolerance is a thousandth of a pixel.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// GoogleTest constructs a new fixture for each test and for each parameter value, so no snapshot
// or list carries over from one test to the next.
class DrawListTest : public ::testing::Test {
protected:
    // The same size as the default viewport, so screen pixels map one to one to window pixels and
    // only y has to be flipped.
    DrawListTest() {
        snapshot_.screenWidth = 1280;
        snapshot_.screenHeight = 720;
    }

    // Returns a reference to the one list_ member, which the next call overwrites. A test that
    // keeps a result across builds has to copy it, as the projection test does with a plain auto.
    const render::DrawList& Build() {
        render::BuildDrawList(snapshot_, viewport_, rendertest::FixedWidthMeasure, list_);
        return list_;
    }
    // The tests finish filling one canvas before they add the next, so no returned reference has
    // to survive the container growing.
    engine::CanvasItem& AddCanvas(std::string name) {
        auto& canvas = snapshot_.canvases.emplace_back();
        canvas.name = std::move(name);
        return canvas;
    }
    // "kind:object" for each command, to read the order at a glance.
    std::vector<std::string> Order() const {
        // Reads list_ directly, so it describes the latest build and is empty before the first
        // one. Clip commands and world texts show up bare, because they carry no object name.
        std::vector<std::string> order;
        for (const auto& c : list_.ui) {
            // Indexed by the numeric value of Kind, so the names must stay in the order in which
            // the enum declares its values. A new kind needs an entry here too.
            static const char* kNames[] = {"Rect", "Triangles", "Text", "PushClip", "PopClip"};
            std::string entry = kNames[static_cast<int>(c.kind)];
            if (!c.objectName.empty()) entry += ":" + c.objectName;
            order.push_back(entry);
        }
        return order;
    }

    DrawSnapshot snapshot_;
    render::Viewport viewport_;  // 1280x720, one pixel per point
    render::DrawList list_;
};

// ---- the world ----

TEST_F(DrawListTest, ShapesBecomeMeshesInSnapshotOrderWithTheirSizeInTheModelMatrix) {
    // Without a camera the shapes would not be listed at all.
    snapshot_.camera = CameraLookingForward();
    auto& box = snapshot_.shapes.emplace_back();
    box.kind = engine::Shape::Kind::Box;
    box.size = {2, 3, 4};
    box.color = Color::red;
    box.label = "cover";
    // Turned a quarter about Y (x -> -z, z -> x), then moved to (1, 2, 3).
    box.world(0, 0) = 0, box.world(2, 0) = -1;
    box.world(0, 2) = 1, box.world(2, 2) = 0;
    box.world(0, 3) = 1, box.world(1, 3) = 2, box.world(2, 3) = 3;
    auto& head = snapshot_.shapes.emplace_back();
    head.kind = engine::Shape::Kind::Sphere;
    head.size = {0.5f, 0.5f, 0.5f};
    head.color = {0.2f, 0.4f, 0.6f, 1};
    head.label = "head";

    const auto& list = Build();
    ASSERT_EQ(list.meshes.size(), 2u);
    // Meshes are read by index because the list keeps the snapshot's order: the box first, then
    // the sphere.
    const auto& m = list.meshes[0];
    EXPECT_EQ(m.kind, engine::Shape::Kind::Box);
    EXPECT_EQ(m.color, Color::red);
    EXPECT_EQ(m.label, "cover");
    // The box's own x (2 long) runs along world -z, its z (4 long) along world x; the place stays.
    const float expected[4][4] = {{0, 0, 4, 1}, {0, 3, 0, 2}, {-2, 0, 0, 3}, {0, 0, 0, 1}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_FLOAT_EQ(m.model(row, col), expected[row][col]) << row << "," << col;
    const auto& shape = snapshot_.shapes[0];
    // The size multiplies on the right, so it stretches the mesh along its own axes before the
    // world matrix turns and moves it. Column 0 of the world matrix is (0, 0, -1); times 2 it
    // gives the (0, 0, -2) in the table above.
    EXPECT_EQ(m.model, shape.world * Matrix4x4::Scale(shape.size));
    EXPECT_EQ(list.meshes[1].kind, engine::Shape::Kind::Sphere);
    EXPECT_EQ(list.meshes[1].label, "head");
    EXPECT_EQ(list.meshes[1].color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(list.meshes[1].model(1, 1), 0.5f);
}

// A shape's size is its full extent and its centre is in the object's space: a unit standing on its
// origin (its feet) is drawn from the ground up to its height, for every kind of mesh.
TEST_F(DrawListTest, AShapeSpansItsSizeAroundItsCentre) {
    snapshot_.camera = CameraLookingForward();
    for (auto kind : {engine::Shape::Kind::Box, engine::Shape::Kind::Sphere, engine::Shape::Kind::Capsule,
                      engine::Shape::Kind::Cylinder}) {
        auto& unit = snapshot_.shapes.emplace_back();
        unit.kind = kind;
        // Three different extents, so mixed-up axes would show. The centre's 0.9 is half the
        // height of 1.8, which puts the lowest point at 0 and the highest at 1.8.
        unit.size = {0.5f, 1.8f, 0.3f};
        unit.center = {0.0f, 0.9f, 0.0f};
        unit.world = Matrix4x4::Translate({4, 0, 2});
    }
    const auto& list = Build();
    ASSERT_EQ(list.meshes.size(), 4u);
    for (const auto& mesh : list.meshes) {
        // The bounds start inside out, so the first vertex replaces both of them.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        // Measures the real mesh vertices through the model matrix. The test thus ties the two
        // together: a mesh that did not span one unit about its origin would fail here even with a
        // correct matrix.
        for (const auto& v : render::ShapeMesh(mesh.kind).vertices) {
            const Vector3 p = mesh.model.MultiplyPoint3x4(v.position);
            lo = Vector3::Min(lo, p), hi = Vector3::Max(hi, p);
        }
        SCOPED_TRACE(static_cast<int>(mesh.kind));
        EXPECT_NEAR(lo.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hi.y, 1.8f, 1e-4f);
        EXPECT_NEAR(hi.x - lo.x, 0.5f, 1e-3f);
        // The middle in x is the object's world x of 4, since the shape's centre moves it only in
        // y.
        EXPECT_NEAR((lo.x + hi.x) * 0.5f, 4.0f, 1e-4f);
        EXPECT_NEAR(hi.z - lo.z, 0.3f, 1e-3f);
    }
}

// Puts one of each world item beside a single widget, so anything that leaks through without a
// camera is noticed.
TEST_F(DrawListTest, WithoutACameraOnlyTheInterfaceIsListed) {
    snapshot_.shapes.emplace_back();
    snapshot_.lines.push_back({{{0, 0, 0}, {1, 0, 0}}});
    snapshot_.particles.emplace_back();
    snapshot_.worldTexts.push_back({{0, 0, 5}, 1.0f, "12"});
    AddCanvas("hud").widgets.push_back(Image("panel", {0, 0, 10, 10}));
    const auto& list = Build();
    EXPECT_FALSE(list.hasCamera);
    EXPECT_TRUE(list.meshes.empty());
    EXPECT_TRUE(list.worldTriangles.empty());
    // This also covers the world text: it would go into the same command list, as a bare "Text"
    // ahead of the panel.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Rect:panel"}));
}

TEST_F(DrawListTest, TheProjectionFollowsTheWindowsAspectNotTheSnapshots) {
    auto camera = CameraLookingForward();
    // What the engine made for a 16:9 screen; the window is now square.
    camera.projection(0, 0) = 0.974f;
    // The pair belongs to a 16:9 screen: 1.732 divided by 16/9 is about 0.974. A build that passed
    // this matrix through would fail the square check below.
    camera.projection(1, 1) = 1.732f;
    snapshot_.camera = camera;
    viewport_ = {800, 800, 800, 800};
    // A copy rather than a reference, assigned again after each later build.
    auto list = Build();
    EXPECT_TRUE(list.hasCamera);
    EXPECT_EQ(list.view, camera.worldToCamera);
    EXPECT_NEAR(list.projection(1, 1), 1.0f / std::tan(30.0f * 3.14159265f / 180.0f), 1e-4f);
    // In a square window both axes scale alike.
    EXPECT_NEAR(list.projection(0, 0), list.projection(1, 1), 1e-5f);

    viewport_ = {1000, 500, 1000, 500};
    list = Build();
    // The window is now twice as wide as it is high, so the x scale is half the y scale while the
    // vertical angle stays put.
    EXPECT_NEAR(list.projection(0, 0) * 2.0f, list.projection(1, 1), 1e-5f);

    // An orthographic camera keeps its height (its half-height 5) and widens with the window.
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    camera.projection = Matrix4x4{};
    camera.projection(0, 0) = 0.1f;
    camera.projection(1, 1) = 0.2f;
    snapshot_.camera = camera;
    list = Build();
    // A half-height of 5 gives a y scale of 1/5 = 0.2. The 2:1 window makes the half-width 10,
    // hence 0.1 for x.
    EXPECT_NEAR(list.projection(1, 1), 0.2f, 1e-5f);
    EXPECT_NEAR(list.projection(0, 0), 0.1f, 1e-5f);
    // An orthographic projection leaves w at 1, so this corner is 1; in a perspective matrix it is
    // 0.
    EXPECT_NEAR(list.projection(3, 3), 1.0f, 1e-5f);
}

// Each lens would put a division by zero, a reversed depth range or a NaN into the projection
// formula. The test asks only for finite entries and leaves open which replacement values are
// chosen.
TEST_F(DrawListTest, ALensThatCannotProjectIsBroughtBackToOneThatCan) {
    struct Lens {
        const char* name;
        float fieldOfView, nearClip, farClip;
    };
    // NaN makes each ordered comparison false, so a range check that only asks whether a value is
    // too small lets it through. That is why it has a case of its own.
    const float nan = std::nanf("");
    for (const Lens& lens : {Lens{"NoDepthRange", 60, 0.3f, 0.3f}, Lens{"FarBeforeNear", 60, 10, 5},
                             Lens{"NearAtTheEye", 60, 0, 100}, Lens{"NoAngle", 0, 0.3f, 100},
                             Lens{"NotANumber", nan, nan, nan}}) {
        auto camera = CameraLookingForward();
        camera.fieldOfView = lens.fieldOfView;
        camera.nearClip = lens.nearClip;
        camera.farClip = lens.farClip;
        snapshot_.camera = camera;
        const auto& list = Build();
        for (float v : list.projection.m) EXPECT_TRUE(std::isfinite(v)) << lens.name;
    }
}

TEST_F(DrawListTest, AWidgetWhosePlaceIsNotANumberDrawsNothing) {
    const float nan = std::nanf("");
    auto& canvas = AddCanvas("hud");
    canvas.widgets.push_back(Image("lost", {nan, 0, 10, 10}));
    auto overlay = Image("overlay", {0, 0, 100, 100});
    // The bands around a hole are computed from its edges, so a NaN corner would spread into them.
    // The expected result is one whole rectangle, as if no hole were set.
    overlay.hole = Rect{nan, nan, 10, 10};
    canvas.widgets.push_back(overlay);
    canvas.widgets.push_back(Label("label", {0, nan, 100, 100}, "text", 20.0f));
    Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Rect:overlay"}))
        << "a hole that is not a number leaves the overlay whole";
}

// In eye space, whether the triangle's corners run anticlockwise seen from the camera.
bool FacesTheCamera(const render::DrawList& list, std::size_t first) {
    // Applies the top three rows of the view matrix by hand, giving the position relative to a
    // camera that sits at the origin.
    const auto eye = [&](std::size_t i) {
        const Vector3 p = list.worldTriangles[i].position;
        const Matrix4x4& v = list.view;
        return Vector3{v(0, 0) * p.x + v(0, 1) * p.y + v(0, 2) * p.z + v(0, 3),
                       v(1, 0) * p.x + v(1, 1) * p.y + v(1, 2) * p.z + v(1, 3),
                       v(2, 0) * p.x + v(2, 1) * p.y + v(2, 2) * p.z + v(2, 3)};
    };
    const Vector3 a = eye(first), b = eye(first + 1), c = eye(first + 2);
    // The cross product is the triangle's normal and -a points from its first corner to the
    // camera, so a positive dot product means the front is seen. With a = (0, 0, -10), b = (1, 0,
    // -10), c = (0, 1, -10) the normal is (0, 0, 1) and the result is 10. A triangle without area
    // gives 0 and counts as not facing.
    return Vector3::Dot(Vector3::Cross(b - a, c - a), -a) > 0.0f;
}

TEST_F(DrawListTest, ALineIsARibbonFacingTheCameraWithItsWidthAndColourBlendedAlongIt) {
    snapshot_.camera = CameraLookingForward();
    engine::LineItem line;
    // Two segments of equal length, so the corner is exactly half way: width 2 and an even mix of
    // the two colours.
    line.points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    line.startWidth = 1.0f;
    line.endWidth = 3.0f;
    line.startColor = Color::red;
    line.endColor = Color::blue;
    snapshot_.lines.push_back(line);
    const auto& list = Build();
    ASSERT_EQ(list.worldTriangles.size(), 12u);  // two segments, two triangles each
    for (std::size_t i = 0; i < 12; i += 3) EXPECT_TRUE(FacesTheCamera(list, i)) << "triangle " << i / 3;
    // The ribbon's edge across each point: 1 wide at the start, 2 half way, 3 at the end.
    const auto widthAt = [&](Vector3 point) {
        // Gathers the distinct vertices near the point; their largest distance is the ribbon's
        // width there. The radius of 1.6 just takes in the end's half-width of 1.5 and stays well
        // short of the neighbouring point 10 units away. Nearness uses x and y only, but the width
        // is measured in three dimensions, as an edge may also lean in z.
        std::vector<Vector3> corners;
        for (const auto& v : list.worldTriangles)
            if ((Vector2{v.position.x, v.position.y} - Vector2{point.x, point.y}).magnitude() < 1.6f &&
                std::find(corners.begin(), corners.end(), v.position) == corners.end())
                corners.push_back(v.position);
        float widest = 0.0f;
        for (const auto& a : corners)
            for (const auto& b : corners) widest = std::max(widest, (a - b).magnitude());
        return widest;
    };
    EXPECT_NEAR(widthAt({0, 0, 0}), 1.0f, 1e-4f);
    EXPECT_NEAR(widthAt({10, 10, 0}), 3.0f, 1e-4f);
    // Colours: red at the start, half way at the corner, blue at the end.
    EXPECT_EQ(list.worldTriangles[0].color, Color::red);
    // Red and blue add up to 1 at each point of a linear blend, so this holds whichever corner the
    // last vertex is.
    EXPECT_EQ(list.worldTriangles[11].color.b + list.worldTriangles[11].color.r, 1.0f);
    bool sawMiddle = false, sawEnd = false;
    for (const auto& v : list.worldTriangles) {
        // Looks for the colours on any vertex, so the order of corners within a segment stays
        // free.
        sawMiddle |= v.color == Color{0.5f, 0, 0.5f, 1};
        sawEnd |= v.color == Color::blue;
    }
    EXPECT_TRUE(sawMiddle);
    EXPECT_TRUE(sawEnd);
}

TEST_F(DrawListTest, ParticlesAreWarmSpritesFacingTheCameraThatFadeWithTime) {
    snapshot_.camera = CameraLookingForward();
    // Builds a snapshot holding one particle system straight ahead of the camera and returns the
    // first vertex's alpha, or -1 when nothing was drawn. No drawn sprite can have a negative
    // alpha, so the two outcomes stay apart and -1 can be compared exactly.
    const auto alphaAt = [&](float time, bool emitting) {
        // Assigns the whole list, so each call sees just its own particle system.
        snapshot_.particles = {{{5, 0, 0}, time, emitting, "hit"}};
        const auto& list = Build();
        if (list.worldTriangles.empty()) return -1.0f;
        for (std::size_t i = 0; i < list.worldTriangles.size(); i += 3)
            EXPECT_TRUE(FacesTheCamera(list, i)) << "triangle " << i / 3;
        const Color c = list.worldTriangles[0].color;
        EXPECT_GE(c.r, c.g);  // warm: red over green over blue
        EXPECT_GE(c.g, c.b);
        return c.a;
    };
    const float fresh = alphaAt(0.0f, false);
    const float older = alphaAt(0.7f, false);
    EXPECT_GT(fresh, older);
    EXPECT_GT(older, 0.0f);
    EXPECT_EQ(alphaAt(5.0f, false), -1.0f) << "a burst that has faded out draws nothing";
    EXPECT_GT(alphaAt(5.0f, true), 0.0f) << "a system still emitting stays visible";
}

TEST_F(DrawListTest, WorldTextsAreProjectedToTheWindowBeforeTheCanvasesAndSkippedBehindTheCamera) {
    snapshot_.camera = CameraLookingForward();
    // Straight ahead: the middle of the window. Behind the camera: nothing.
    snapshot_.worldTexts.push_back({{5, 0, 10}, 0.5f, "-25", Color::yellow, 40.0f, true});
    // Its eye z is +10, behind the camera, and its eye x and y are 0. Dividing by depth without a
    // check would place it in the middle of the window, right over the first text.
    snapshot_.worldTexts.push_back({{5, 0, -20}, 1.0f, "behind", Color::white, 40.0f, false});
    // A text on a mirrored object still reads, at its size.
    snapshot_.worldTexts.push_back({{6, 0, 10}, -0.5f, "-7", Color::white, 40.0f, false});
    AddCanvas("hud").widgets.push_back(Image("panel", {0, 0, 10, 10}));
    const auto& list = Build();
    ASSERT_EQ(Order(), (std::vector<std::string>{"Text", "Text", "Rect:panel"}));
    // The size follows the scale's magnitude: 40 times 0.5 is 20, although the scale is -0.5.
    EXPECT_FLOAT_EQ(list.ui[1].fontSize, 20.0f);
    const UiCommand& text = list.ui[0];
    EXPECT_EQ(text.text, "-25");
    EXPECT_FLOAT_EQ(text.fontSize, 20.0f);  // 40 at half scale
    EXPECT_TRUE(text.bold);
    EXPECT_EQ(text.color, Color::yellow);
    // 3 characters of 10 pixels, 20 tall, centred on (640, 360).
    ExpectNear((text.min + text.max) * 0.5f, {640, 360}, "centre");
    EXPECT_NEAR(text.max.x - text.min.x, 30.0f, 1e-3f);
}

// ---- the interface ----

TEST_F(DrawListTest, CanvasesAndWidgetsInOrderInWindowPixelsWithTheGroupsAlpha) {
    auto& back = AddCanvas("back");
    back.widgets.push_back(Image("background", {0, 0, 1280, 720}, {0, 0, 0, 1}));
    auto faded = Image("faded", {100, 600, 200, 100}, {1, 0.5f, 0, 0.8f});
    // Multiplies the colour's own alpha: 0.8 times 0.5 gives the 0.4 expected below. RGB is left
    // alone.
    faded.alpha = 0.5f;
    back.widgets.push_back(faded);
    auto hidden = Image("hidden", {0, 0, 50, 50});
    // Zero alpha, whether from the group here or from the colour in the next widget, yields no
    // command at all rather than an invisible one.
    hidden.alpha = 0.0f;
    back.widgets.push_back(hidden);
    auto clear = Image("clear", {0, 0, 50, 50}, Color::clear);
    back.widgets.push_back(clear);
    auto& front = AddCanvas("front");
    auto disabled = Image("disabledButton", {0, 0, 50, 50}, {1, 1, 1, 1});
    // The disabled tint needs both flags: selectable and not interactable. The next widget is not
    // interactable either, but it isn't selectable and keeps its white.
    disabled.selectable = true;
    disabled.interactable = false;
    front.widgets.push_back(disabled);
    auto plainOff = Image("notSelectable", {0, 0, 50, 50});
    plainOff.interactable = false;  // under a group that blocks interaction, but no button's graphic
    front.widgets.push_back(plainOff);
    auto picture = Image("weaponPicture", {0, 0, 50, 50}, {1, 1, 1, 0.5f});
    picture.kind = WidgetItem::Kind::RawImage;
    picture.sprite = "weaponPreview";
    front.widgets.push_back(picture);

    const auto& list = Build();
    ASSERT_EQ(Order(), (std::vector<std::string>{"Rect:background", "Rect:faded", "Rect:disabledButton",
                                                 "Rect:notSelectable", "Rect:weaponPicture"}));
    ExpectNear(list.ui[0].min, {0, 0}, "background top-left");
    ExpectNear(list.ui[0].max, {1280, 720}, "background bottom-right");
    // Screen (100, 600) to (300, 700), y up: the window's y runs down from the top.
    ExpectNear(list.ui[1].min, {100, 20}, "faded top-left");
    // The flip swaps the edges: the screen top of 700 becomes window y 720 - 700 = 20, and the
    // bottom of 600 becomes 120.
    ExpectNear(list.ui[1].max, {300, 120}, "faded bottom-right");
    EXPECT_EQ(list.ui[1].color, (Color{1, 0.5f, 0, 0.4f}));
    // White times the disabled tint, so the tint itself can be read here. It halves the alpha as
    // well.
    EXPECT_EQ(list.ui[2].color, (Color{0.78f, 0.78f, 0.78f, 0.5f}));
    EXPECT_EQ(list.ui[3].color, Color::white);
    const Color placeholder = list.ui[4].color;
    // The image's colour is white, so the dark shade comes from the placeholder, while the image's
    // alpha of 0.5 is kept.
    EXPECT_LT(placeholder.r, 0.3f) << "a render texture shows as a dark panel";
    EXPECT_FLOAT_EQ(placeholder.a, 0.5f);
}

// One fill setting with its expected outcome. An area of 0 means no command may be produced, and
// the two probe points are then not looked at.
struct FillCase {
    std::string name;
    engine::Image::FillMethod method;
    // Its meaning depends on the method: 0 is the left for Horizontal, the bottom for Vertical,
    // the bottom-left corner for Radial90, and the bottom edge for Radial180 and Radial360. For
    // Radial360, 2 is the top.
    int origin;
    bool clockwise;
    float amount;
    float area;  // in window pixels
    Vector2 filled, empty;  // a window point inside the fill, one outside it
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as FillCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Takes the side of p relative to each edge and rejects it only when the signs are mixed. Both
// windings therefore work, and a point on an edge counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const auto side = [](Vector2 o, Vector2 u, Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Adds only the parameter interface, because DrawListTest already derives from testing::Test and
// TestWithParam would bring in that base a second time.
class FillTest : public DrawListTest, public ::testing::WithParamInterface<FillCase> {};

// A 200 x 100 image at screen (100, 100): window pixels (100, 520) to (300, 620). Radial fills are
// worked out on the unit square and stretched, so fractions of the rectangle come out the same.
TEST_P(FillTest, FillsThePartFromItsOrigin) {
    const FillCase& c = GetParam();
    auto bar = Image("bar", {100, 100, 200, 100});
    bar.imageType = engine::Image::Type::Filled;
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    bar.fillClockwise = c.clockwise;
    bar.fillAmount = c.amount;
    AddCanvas("hud").widgets.push_back(bar);
    const auto& list = Build();
    // Must return here, since there is no first command to read further down.
    if (c.area == 0.0f) {
        EXPECT_TRUE(list.ui.empty());
        return;
    }
    ASSERT_EQ(list.ui.size(), 1u);
    const UiCommand& fill = list.ui[0];
    float area = 0.0f;
    // The builder may answer with a rectangle or with triangles, and the test accepts either. It
    // judges the painted region by its area and two probes, not by how it was cut up.
    const auto holds = [&](Vector2 p) {
        if (fill.kind == Kind::Rect)
            return p.x >= fill.min.x && p.x <= fill.max.x && p.y >= fill.min.y && p.y <= fill.max.y;
        for (std::size_t i = 0; i + 2 < fill.points.size(); i += 3)
            if (InTriangle(p, fill.points[i], fill.points[i + 1], fill.points[i + 2])) return true;
        return false;
    };
    if (fill.kind == Kind::Rect) {
        area = (fill.max.x - fill.min.x) * (fill.max.y - fill.min.y);
    } else {
        ASSERT_EQ(fill.kind, Kind::Triangles);
        ASSERT_EQ(fill.points.size() % 3, 0u);
        for (std::size_t i = 0; i < fill.points.size(); i += 3) {
            const Vector2 a = fill.points[i], b = fill.points[i + 1], d = fill.points[i + 2];
            // Half the cross product, made positive so that winding doesn't matter. Overlapping
            // triangles would be counted twice and push the sum past the expected area.
            area += std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
        }
    }
    EXPECT_NEAR(area, c.area, 1.0f);
    EXPECT_TRUE(holds(c.filled));
    EXPECT_FALSE(holds(c.empty));
}

using M = engine::Image::FillMethod;
// A quarter of Radial90 is 22.5 degrees. On the unit square that is a triangle with legs 1 and
// tan(22.5 degrees), an area of about 0.207; times the image's 20000 pixels this is 4142, or the
// tangent times 10000.
constexpr float kTan22_5 = 0.41421356f;
// A quarter of a straight bar is 50 x 100 = 5000 pixels. A quarter of Radial180 is 45 degrees from
// the bottom edge's middle: a triangle with legs of 0.5 on the unit square, 0.125 of 20000, so
// 2500. A quarter of Radial360 is one quadrant, 5000. Case names become part of the test names, so
// they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(
        FillCase{"HorizontalFromTheLeft", M::Horizontal, 0, true, 0.25f, 5000, {110, 570}, {200, 570}},
        FillCase{"HorizontalFromTheRight", M::Horizontal, 1, true, 0.25f, 5000, {290, 570}, {200, 570}},
        FillCase{"VerticalFromTheBottom", M::Vertical, 0, true, 0.25f, 5000, {200, 615}, {200, 570}},
        FillCase{"VerticalFromTheTop", M::Vertical, 1, true, 0.25f, 5000, {200, 525}, {200, 570}},
        // From the bottom-left corner, clockwise from straight up: 22.5 degrees along the left edge.
        FillCase{"Radial90Clockwise", M::Radial90, 0, true, 0.25f, kTan22_5 * 10000, {110, 530}, {280, 610}},
        FillCase{"Radial90Anticlockwise", M::Radial90, 0, false, 0.25f, kTan22_5 * 10000, {280, 615}, {110, 530}},
        // From the bottom edge's middle, clockwise from the left: the bottom-left eighth.
        FillCase{"Radial180Clockwise", M::Radial180, 0, true, 0.25f, 2500, {120, 610}, {280, 610}},
        // From the bottom, a quarter turn clockwise: the bottom-left quarter; the other way, the right.
        FillCase{"Radial360Clockwise", M::Radial360, 0, true, 0.25f, 5000, {150, 595}, {250, 595}},
        FillCase{"Radial360Anticlockwise", M::Radial360, 0, false, 0.25f, 5000, {250, 595}, {150, 595}},
        FillCase{"Radial360FromTheTop", M::Radial360, 2, true, 0.25f, 5000, {250, 545}, {150, 545}},
        FillCase{"Radial360Full", M::Radial360, 0, true, 1.0f, 20000, {110, 525}, {90, 525}},
        FillCase{"EmptyDrawsNothing", M::Radial360, 0, true, 0.0f, 0, {}, {}},
        FillCase{"EmptyBarDrawsNothing", M::Horizontal, 0, true, 0.0f, 0, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DrawListTest, AnOverlayWithAHoleIsDrawnAroundIt) {
    // The tutorial's dark overlay over the whole screen, open over a button at screen (100, 100, 200, 100).
    auto overlay = Image("tutorOverlay", {0, 0, 1280, 720}, {0, 0, 0, 0.7f});
    // In window pixels the hole spans y from 720 - 200 = 520 to 720 - 100 = 620.
    overlay.hole = Rect{100, 100, 200, 100};
    auto& canvas = AddCanvas("tutor");
    canvas.widgets.push_back(overlay);
    // A hole against the left edge leaves three bands.
    overlay.objectName = "edgeOverlay";
    // The hole runs from x = -50 to 100, past the overlay's left edge. The left band would have no
    // width, so it is left out.
    overlay.hole = Rect{-50, 100, 150, 100};
    canvas.widgets.push_back(overlay);
    const auto& list = Build();
    ASSERT_EQ(list.ui.size(), 7u);
    // The order is above, below, left, right. The first two take the full width and the side bands
    // only the hole's height, so no pixel is covered twice; with an alpha of 0.7 an overlap would
    // show as a darker patch.
    const std::vector<std::pair<Vector2, Vector2>> expected{
        {{0, 0}, {1280, 520}},   {{0, 620}, {1280, 720}}, {{0, 520}, {100, 620}}, {{300, 520}, {1280, 620}},
        {{0, 0}, {1280, 520}},   {{0, 620}, {1280, 720}}, {{100, 520}, {1280, 620}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("band " + std::to_string(i));
        EXPECT_EQ(list.ui[i].kind, Kind::Rect);
        ExpectNear(list.ui[i].min, expected[i].first, "top-left");
        ExpectNear(list.ui[i].max, expected[i].second, "bottom-right");
        EXPECT_EQ(list.ui[i].color, (Color{0, 0, 0, 0.7f}));
    }
}

// Whether any command of the object paints the window point, and in which colour the last one does.
std::optional<Color> PaintAt(const render::DrawList& list, const std::string& object, Vector2 p) {
    // Stays empty when nothing covers the point. Later commands are drawn over earlier ones, so
    // each hit replaces the colour found before.
    std::optional<Color> paint;
    const auto inTriangle = [](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
        const auto side = [](Vector2 u, Vector2 v, Vector2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
    };
    for (const auto& c : list.ui) {
        if (c.objectName != object) continue;
        // The right and bottom edges are left out, so two rectangles side by side don't both claim
        // their shared edge.
        if (c.kind == Kind::Rect && p.x >= c.min.x && p.x < c.max.x && p.y >= c.min.y && p.y < c.max.y) paint = c.color;
        if (c.kind != Kind::Triangles) continue;
        for (std::size_t i = 0; i + 2 < c.points.size(); i += 3)
            if (inTriangle(p, c.points[i], c.points[i + 1], c.points[i + 2])) paint = c.color;
    }
    return paint;
}

// Sprites have no pictures: an icon sprite is drawn as its shapes, tinted by the image's colour, and
// any other sprite as a plain rectangle. Points are window pixels of an image at (100, 100)-(300, 300).
TEST_F(DrawListTest, IconSpritesAreDrawnAsTheirShapesAndOtherSpritesAsRectangles) {
    // An empty paint means the point must stay uncovered, which is how holes and open corners are
    // checked.
    struct Probe {
        Vector2 point;
        std::optional<Color> paint;
    };
    struct Case {
        const char* sprite;
        Color tint;
        std::vector<Probe> probes;
    };
    const Color closeRed{0.8f, 0.2f, 0.2f, 1.0f};
    const Color black = Color::black;
    // The scope's probes bracket the edge of its opening: (200, 120) is 80 pixels from the centre
    // and open, (104, 200) is 96 away and dark.
    const std::vector<Case> cases{
        // A plain sprite fills its rectangle, corners included.
        {"window_panel", {0.2f, 0.3f, 0.4f, 1.0f}, {{{101, 101}, Color{0.2f, 0.3f, 0.4f, 1.0f}}, {{299, 299}, Color{0.2f, 0.3f, 0.4f, 1.0f}}}},
        // The close button: a red disc with a white cross; its corners stay empty.
        {"icon_close", Color::white, {{{200, 200}, Color::white}, {{200, 120}, closeRed}, {{102, 102}, std::nullopt}}},
        // A crosshair leaves its centre ring open round a dot and paints its four ticks.
        {"crosshair", Color::white, {{{200, 200}, Color::white}, {{200, 180}, std::nullopt}, {{200, 110}, Color::white}, {{110, 110}, std::nullopt}}},
        // The scope darkens all but a disc in the middle.
        {"scope_overlay", black, {{{200, 200}, std::nullopt}, {{200, 120}, std::nullopt}, {{101, 101}, black}, {{115, 120}, black}, {{104, 200}, black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        // The cases share one fixture, so the previous sprite's canvas has to go; both images have
        // the same object name and PaintAt would mix them up.
        snapshot_.canvases.clear();
        auto image = Image("image", {100, 420, 200, 200}, c.tint);  // screen y up: window y 100..300
        image.sprite = c.sprite;
        AddCanvas("hud").widgets.push_back(image);
        const auto& list = Build();
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(::testing::Message() << "at " << probe.point.x << "," << probe.point.y);
            const auto paint = PaintAt(list, "image", probe.point);
            // Compared before the colours and with ASSERT, so the dereference below is reached
            // only when both optionals hold a value or both are empty.
            ASSERT_EQ(paint.has_value(), probe.paint.has_value());
            if (paint) {
                EXPECT_EQ(*paint, *probe.paint);
            }
        }
    }
}

TEST_F(DrawListTest, ClippedWidgetsShareOneClipUntilItChangesAndTheCanvasClosesIt) {
    // In the window viewA covers y from 720 - 400 = 320 to 620, and viewB has the same height
    // range further right.
    const Rect viewA{100, 100, 300, 300}, viewB{500, 100, 300, 300};
    auto& canvas = AddCanvas("shop");
    for (const auto& [name, clip] : std::vector<std::pair<std::string, std::optional<Rect>>>{
             {"card1", viewA}, {"card2", viewA}, {"title", std::nullopt}, {"row1", viewB}}) {
        auto w = Image(name, {120, 120, 50, 50});
        w.clip = clip;
        canvas.widgets.push_back(w);
    }
    // A widget that draws nothing opens no clip.
    auto invisible = Image("invisible", {0, 0, 10, 10}, Color::clear);
    // Its clip differs from row1's, which is still open at this point. Opening clips before
    // deciding whether a widget draws would add an empty push and pop to the expected order.
    invisible.clip = viewA;
    canvas.widgets.push_back(invisible);
    // Has no clip of its own, so the pop before it shows that a clip doesn't reach into the next
    // canvas.
    AddCanvas("next").widgets.push_back(Image("after", {0, 0, 10, 10}));
    const auto& list = Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"PushClip", "Rect:card1", "Rect:card2", "PopClip", "Rect:title",
                                                 "PushClip", "Rect:row1", "PopClip", "Rect:after"}));
    ExpectNear(list.ui[0].min, {100, 320}, "clip top-left");
    ExpectNear(list.ui[0].max, {400, 620}, "clip bottom-right");
    // Index 5 is the second PushClip, after a push, two cards, a pop and the title.
    ExpectNear(list.ui[5].min, {500, 320}, "second clip top-left");
}

TEST_F(DrawListTest, ATextIsOneCommandPerColourRunPlacedByItsAlignment) {
    // Window box (100, 520) to (300, 620); 20-pixel characters are 10 wide.
    auto ammo = Label("ammoText", {100, 100, 200, 100}, "Ammo <color=#ff0000>12</color>/30", 20.0f,
                      engine::TextAlignment::TopRight);
    // A six-digit colour tag carries no alpha, so the tagged run should take its red from the tag
    // and its alpha of 0.5 from here.
    ammo.color = {1, 1, 1, 0.5f};
    AddCanvas("hud").widgets.push_back(ammo);
    const auto& list = Build();
    ASSERT_EQ(Order(), (std::vector<std::string>{"Text:ammoText", "Text:ammoText", "Text:ammoText"}));
    const std::vector<std::string> texts{"Ammo ", "12", "/30"};
    const std::vector<float> lefts{200, 250, 270};  // 100 wide in all, against the right edge
    // The runs share one line: 5, 2 and 3 characters make 100 pixels, so the line starts at 300 -
    // 100 = 200 and each run begins where the last one ended. The 0.075 is half of the extra 0.15
    // in the line height, which places the glyphs 1.5 pixels below the line's top.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(list.ui[i].text, texts[i]);
        EXPECT_FLOAT_EQ(list.ui[i].fontSize, 20.0f);
        EXPECT_NEAR(list.ui[i].min.x, lefts[i], 1e-3f);
        // At the top, inside a line 1.15 times the size tall.
        EXPECT_NEAR(list.ui[i].min.y, 520 + 0.075f * 20, 1e-3f);
    }
    EXPECT_EQ(list.ui[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(list.ui[1].color, (Color{1, 0, 0, 0.5f}));
}

struct AlignmentCase {
    std::string name;
    engine::TextAlignment alignment;
    Vector2 topLeft;  // of the single word "word" (40 x 20) in the window box (100, 520) to (300, 620)
};

void PrintTo(const AlignmentCase& c, std::ostream* os) { *os << c.name; }

// Reuses the fixture in the same way as FillTest, with one alignment for each run.
class AlignmentTest : public DrawListTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(AlignmentTest, PlacesTheLineInItsBox) {
    AddCanvas("hud").widgets.push_back(Label("label", {100, 100, 200, 100}, "word", 20.0f, GetParam().alignment));
    const auto& list = Build();
    ASSERT_EQ(list.ui.size(), 1u);
    ExpectNear(list.ui[0].min, GetParam().topLeft, "top-left");
}

// The line box is 23 tall (1.15 x 20), the glyphs 1.5 below its top.
using A = engine::TextAlignment;
// Across, the free 160 pixels go to the right, to both sides or to the left: 100, 180 or 260.
// Down, the 23-tall line starts at 520, at 520 + 77 / 2 = 558.5 or at 620 - 23 = 597, and the
// glyphs begin 1.5 lower.
INSTANTIATE_TEST_SUITE_P(Nine, AlignmentTest,
                         ::testing::Values(AlignmentCase{"TopLeft", A::TopLeft, {100, 521.5f}},
                                           AlignmentCase{"Top", A::Top, {180, 521.5f}},
                                           AlignmentCase{"TopRight", A::TopRight, {260, 521.5f}},
                                           AlignmentCase{"Left", A::Left, {100, 560}},
                                           AlignmentCase{"Center", A::Center, {180, 560}},
                                           AlignmentCase{"Right", A::Right, {260, 560}},
                                           AlignmentCase{"BottomLeft", A::BottomLeft, {100, 598.5f}},
                                           AlignmentCase{"Bottom", A::Bottom, {180, 598.5f}},
                                           AlignmentCase{"BottomRight", A::BottomRight, {260, 598.5f}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DrawListTest, ALongTextWrapsOnSpacesAtTheBoxWidthAndKeepsItsLineBreaks) {
    // 80 pixels wide: "one two" (70) fits, "three" goes down; "\n" starts a line of its own.
    auto label = Label("hint", {0, 600, 80, 100}, "one two three\nfour", 20.0f, engine::TextAlignment::TopLeft);
    AddCanvas("hud").widgets.push_back(label);
    const auto& list = Build();
    ASSERT_EQ(list.ui.size(), 3u);
    // Adding " three" would make 13 characters, or 130 pixels. The space at the break belongs to
    // neither line.
    EXPECT_EQ(list.ui[0].text, "one two");
    EXPECT_EQ(list.ui[1].text, "three");
    EXPECT_EQ(list.ui[2].text, "four");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(list.ui[i].min.x, 0.0f, 1e-3f);
        // The box's top is at window y 720 - 700 = 20 and each line is 23 further down: 21.5, 44.5
        // and 67.5.
        EXPECT_NEAR(list.ui[i].min.y, 20 + 1.5f + 23.0f * static_cast<float>(i), 1e-3f);
    }
}

TEST_F(DrawListTest, UpperCaseLabelsAreDrawnInCapitalsOfTheSelectedLanguage) {
    auto label = Label("weaponName", {0, 0, 400, 100}, "<b>silah</b> ışık", 20.0f);
    label.upperCase = true;
    AddCanvas("shop").widgets.push_back(label);
    // Calls the builder directly because Build() doesn't pass a casing.
    render::BuildDrawList(snapshot_, viewport_, rendertest::FixedWidthMeasure, list_, render::TextCasing::Turkish);
    ASSERT_EQ(list_.ui.size(), 2u);
    // Turkish keeps the dotted and dotless letters apart: i becomes İ and ı becomes I. The tags
    // still work as markup, so capitals apply to the visible text only.
    EXPECT_EQ(list_.ui[0].text, "SİLAH");
    EXPECT_TRUE(list_.ui[0].bold);
    // The space after the closing tag stays with the second run; runs are not trimmed, or the
    // words would close up.
    EXPECT_EQ(list_.ui[1].text, " IŞIK");
}

TEST_F(DrawListTest, ASecondBuildReplacesTheFirst) {
    snapshot_.camera = CameraLookingForward();
    snapshot_.shapes.resize(3);
    snapshot_.particles.resize(2);
    // Yields three text commands, split at the bold part, so the second build has to shrink the
    // list as well as change it.
    AddCanvas("hud").widgets.push_back(Label("label", {0, 0, 400, 100}, "a <b>b</b> c", 20.0f));
    Build();
    snapshot_.shapes.resize(1);
    snapshot_.particles.clear();
    snapshot_.canvases[0].widgets[0] = Image("panel", {0, 0, 10, 10});
    const auto& list = Build();
    EXPECT_EQ(list.meshes.size(), 1u);
    EXPECT_TRUE(list.worldTriangles.empty());
    ASSERT_EQ(Order(), (std::vector<std::string>{"Rect:panel"}));
    // The first command used to be a text. If a build reuses command objects, it must clear their
    // text and style, or the panel would keep the old label's values.
    EXPECT_TRUE(list.ui[0].text.empty());
    EXPECT_FALSE(list.ui[0].bold);
}

}  // namespace
