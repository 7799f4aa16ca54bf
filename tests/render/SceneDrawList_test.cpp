// A small scene and its interface through the engine's snapshot into the draw list: what a window
// would draw, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/draw/DrawSnapshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/DrawList.h"
#include "tests/render/FixedWidthMeasure.h"
#include "tests/support/EngineFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds scenes from small factory helpers and turns them into a draw list through the engine's
// real snapshot step. The snapshot and the list are members, so what a test reads is always the
// result of its latest Draw.
class SceneDrawListTest : public EngineTest {
protected:
    // The engine's screen matches the default Viewport, whose middle the tests take to be (640,
    // 360).
    SceneDrawListTest() { Engine().screen().SetResolution(1280, 720); }

    static GameObject& Part(const std::string& name, Vector3 position, Color color, Vector3 size = {1, 1, 1}) {
        auto& go = GameObject::Create(name);
        go.transform().SetLocalPosition(position);
        go.shape = engine::Shape(engine::Shape::Kind::Box, size, color);
        return go;
    }
    static engine::Camera& MainCamera(Vector3 position) {
        auto& go = GameObject::Create("Main Camera");
        go.SetTag(engine::Camera::kMainCameraTag);
        go.transform().SetLocalPosition(position);
        auto& camera = go.AddComponent<engine::Camera>();
        camera.SetFieldOfView(60);
        return camera;
    }
    static GameObject& CanvasRoot(const std::string& name, int sortingOrder) {
        auto& go = GameObject::Create(name);
        go.AddComponent<engine::RectTransform>();
        auto& canvas = go.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        // The reference is 1920 wide, so on this 1280-pixel screen canvas units are drawn at 2/3
        // of their size.
        canvas.referenceResolution = engine::Canvas::kLandscapeReference;
        return go;
    }
    static engine::RectTransform& Widget(const std::string& name, GameObject& parent, Vector2 size) {
        // The widget gets a size but no position, and the tests rely on it then sitting in the
        // middle of its canvas.
        auto& go = GameObject::Create(name, &parent.transform());
        auto& rt = go.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(size);
        return rt;
    }

    // The reference returned is to the fixture's own list, which the next Draw fills anew, so
    // values must be read before drawing again.
    const render::DrawList& Draw(render::Viewport viewport = {}) {
        engine::BuildDrawSnapshot(Engine(), snapshot_);
        render::BuildDrawList(snapshot_, viewport, rendertest::FixedWidthMeasure, list_);
        return list_;
    }
    // Where a point of the world lands in the window, through the list's own matrices.
    Vector2 WindowPixel(Vector3 world, const render::Viewport& viewport) const {
        // Needs an earlier Draw, since the matrices come from list_. Dividing by w gives -1 to 1
        // on each axis, which is stretched over the drawable size; y is subtracted because window
        // rows run downwards. A clip x of 0 lands at 0.5 * 1280 = 640.
        const engine::Vector4 clip = list_.projection * (list_.view * engine::Vector4{world.x, world.y, world.z, 1});
        return {(clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(viewport.drawableWidth),
                (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(viewport.drawableHeight)};
    }

    engine::DrawSnapshot snapshot_;
    render::DrawList list_;
};

TEST_F(SceneDrawListTest, ListsTheVisiblePartsAndTheCanvasesInOrderWithTheirColours) {
    MainCamera({0, 1, -10});
    Part("enemy", {0, 1, 5}, Color::red, {1, 2, 1});
    // Inactive, so it must not appear among the meshes, although it was made between the two that
    // do.
    Part("hidden", {0, 0, 0}, Color::green).SetActive(false);
    Part("cover", {2, 0, 3}, Color::gray);

    // The windows over the HUD, though made first; the HUD's bar fades with its group.
    auto& windows = CanvasRoot("uiCanvas", 10);
    Widget("closeButton", windows, {100, 100}).gameObject().AddComponent<engine::Image>().color = Color::yellow;
    auto& hud = CanvasRoot("gameplayCanvas", 0);
    auto& bar = Widget("healthBar", hud, {400, 40});
    bar.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& fill = bar.gameObject().AddComponent<engine::Image>();
    fill.color = Color::green;
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    // A quarter filled, so the command must cover only the left quarter of the bar's rectangle.
    fill.SetFillAmount(0.25f);
    auto& ammo = Widget("ammoText", hud, {300, 60}).gameObject().AddComponent<engine::Text>(
        "12 / <color=#ff0000>30</color>");
    ammo.SetFontSize(30);

    const auto& list = Draw();
    ASSERT_TRUE(list.hasCamera);
    std::vector<std::string> parts;
    for (const auto& mesh : list.meshes) parts.push_back(mesh.label);
    // The parts come out in the order they were made.
    EXPECT_EQ(parts, (std::vector<std::string>{"enemy", "cover"}));
    EXPECT_EQ(list.meshes[0].color, Color::red);
    EXPECT_FLOAT_EQ(list.meshes[0].model(1, 1), 2.0f) << "the part's height in its model matrix";
    // The enemy straight ahead of the camera (same height) is in the middle of the window.
    const Vector2 centre = WindowPixel(list.meshes[0].model.MultiplyPoint3x4({0, 0, 0}), {});
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);

    std::vector<std::string> order;
    for (const auto& c : list.ui)
        order.push_back(c.objectName + (c.kind == render::UiCommand::Kind::Text ? ":text" : ""));
    // The canvas with sortingOrder 0 comes before the one with 10, whatever order they were made
    // in. The ammo label appears twice because its colour tag splits it into two runs, each with
    // its own command.
    EXPECT_EQ(order, (std::vector<std::string>{"healthBar", "ammoText:text", "ammoText:text", "closeButton"}));
    // A quarter of the 400 x 40 bar (266.7 x 26.7 pixels at 2/3), from its left, at half alpha.
    EXPECT_NEAR(list.ui[0].max.x - list.ui[0].min.x, 400.0f * 2 / 3 / 4, 0.01f);
    // The whole bar is 400 * 2/3 = 266.7 wide around x = 640, so its left edge is at 640 - 133.3 =
    // 506.7.
    EXPECT_NEAR(list.ui[0].min.x, 640.0f - 400.0f / 3, 0.01f);
    // The green image is opaque, so the 0.5 comes from the group's alpha alone.
    EXPECT_EQ(list.ui[0].color, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(list.ui[1].text, "12 / ");
    EXPECT_FLOAT_EQ(list.ui[1].fontSize, 20.0f);  // 30 at 2/3
    EXPECT_EQ(list.ui[2].text, "30");
    // The text has no group above it with a lowered alpha, so the tag's red arrives at full
    // strength.
    EXPECT_EQ(list.ui[2].color, Color::red);
    EXPECT_EQ(list.ui[3].color, Color::yellow);
}

TEST_F(SceneDrawListTest, ASquareWindowIsNotStretched) {
    // Points 10 degrees to the right of and 10 degrees above the view's middle, 10 ahead.
    MainCamera({0, 0, 0});
    // A point 10 ahead and 10 degrees off the axis is 10 * tan(10°), about 1.76, to the side.
    const float offset = 10.0f * std::tan(10.0f * std::numbers::pi_v<float> / 180.0f);
    Part("right", {offset, 0, 10}, Color::white);
    Part("up", {0, offset, 10}, Color::white);
    // The engine's screen stays 1280x720 for both viewports, so the square one shows whether the
    // projection follows the viewport instead of the screen.
    for (const render::Viewport viewport : {render::Viewport{800, 800, 800, 800}, render::Viewport{}}) {
        const auto& list = Draw(viewport);
        ASSERT_EQ(list.meshes.size(), 2u);
        const Vector2 right = WindowPixel(list.meshes[0].model.MultiplyPoint3x4({}), viewport);
        const Vector2 up = WindowPixel(list.meshes[1].model.MultiplyPoint3x4({}), viewport);
        const Vector2 middle{viewport.drawableWidth / 2.0f, viewport.drawableHeight / 2.0f};
        // Equal angles must cover equal numbers of pixels across and up. A 16:9 projection drawn
        // into the 800x800 window would make the offset across only 9/16 of the offset up.
        EXPECT_NEAR(right.x - middle.x, middle.y - up.y, 0.01f)
            << "on a " << viewport.drawableWidth << "x" << viewport.drawableHeight << " window";
        // The point to the right must also stay level with the middle, so the comparison above is
        // of a purely sideways offset.
        EXPECT_NEAR(right.y, middle.y, 0.01f);
    }
}

}  // namespace
