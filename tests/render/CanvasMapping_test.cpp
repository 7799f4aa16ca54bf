// From the reference canvas to the window's pixels: a 1920x1080 canvas with widgets anchored to its
// corners, its centre and stretched over it, on screens of three shapes, through the draw list.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/draw/DrawSnapshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "render/DrawList.h"
#include "tests/render/FixedWidthMeasure.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

struct Corners {
    Vector2 topLeft, bottomRight;  // window pixels
};

struct ScreenCase {
    std::string name;
    int width, height;
    // bottomLeft, topRight, centre, stretched, as laid out below.
    std::array<Corners, 4> expected;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class CanvasMappingTest : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    struct Placed {
        std::string name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };

    // The widgets of a designer's layout on the reference canvas.
    void BuildCanvas() {
        auto& root = GameObject::Create("hudCanvas");
        root.AddComponent<RectTransform>();
        canvas_ = &root.AddComponent<engine::Canvas>();
        canvas_->referenceResolution = engine::Canvas::kLandscapeReference;
        const Placed layout[] = {
            {"bottomLeft", {0, 0}, {0, 0}, {0, 0}, {20, 20}, {200, 100}},
            {"topRight", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}},
            {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}},
            {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}},
        };
        for (const auto& p : layout) {
            auto& go = GameObject::Create(p.name, &root.transform());
            auto& rt = go.AddComponent<RectTransform>();
            rt.SetAnchors(p.anchorMin, p.anchorMax);
            rt.SetPivot(p.pivot);
            rt.SetAnchoredPosition(p.anchoredPosition);
            rt.SetSizeDelta(p.sizeDelta);
            go.AddComponent<engine::Image>();
            widgets_.push_back(&rt);
        }
    }

    // What the engine's snapshot holds for the canvas: each widget's rectangle on the screen.
    engine::DrawSnapshot SnapshotOfTheCanvas() {
        engine::DrawSnapshot snapshot;
        snapshot.screenWidth = Engine().screen().width();
        snapshot.screenHeight = Engine().screen().height();
        auto& item = snapshot.canvases.emplace_back();
        item.name = canvas_->gameObject().name();
        item.scaleFactor = canvas_->scaleFactor();
        for (const RectTransform* rt : widgets_) {
            auto& w = item.widgets.emplace_back();
            w.objectName = rt->gameObject().name();
            w.rect = rt->screenRect();
        }
        return snapshot;
    }

    // Each widget's command against the expected corners, in the layout's order.
    static void ExpectCorners(const render::DrawList& list, const std::array<Corners, 4>& expected) {
        ASSERT_EQ(list.ui.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& command = list.ui[i];
            SCOPED_TRACE(command.objectName);
            EXPECT_EQ(command.kind, render::UiCommand::Kind::Rect);
            EXPECT_NEAR(command.min.x, expected[i].topLeft.x, 0.01f);
            EXPECT_NEAR(command.min.y, expected[i].topLeft.y, 0.01f);
            EXPECT_NEAR(command.max.x, expected[i].bottomRight.x, 0.01f);
            EXPECT_NEAR(command.max.y, expected[i].bottomRight.y, 0.01f);
        }
    }

    engine::Canvas* canvas_ = nullptr;
    std::vector<RectTransform*> widgets_;
};

TEST_P(CanvasMappingTest, WidgetsLandOnTheWindowPixelsOfTheirAnchors) {
    const ScreenCase& c = GetParam();
    Engine().screen().SetResolution(c.width, c.height);
    BuildCanvas();
    const engine::DrawSnapshot snapshot = SnapshotOfTheCanvas();
    const render::Viewport viewport{c.width, c.height, c.width, c.height};
    render::DrawList list;
    render::BuildDrawList(snapshot, viewport, rendertest::FixedWidthMeasure, list);

    ExpectCorners(list, c.expected);
}

TEST_P(CanvasMappingTest, TheEnginesOwnSnapshotLandsOnTheSamePixels) {
    const ScreenCase& c = GetParam();
    Engine().screen().SetResolution(c.width, c.height);
    BuildCanvas();
    engine::DrawSnapshot snapshot;
    engine::BuildDrawSnapshot(Engine(), snapshot);
    ASSERT_EQ(snapshot.canvases.size(), 1u);
    const render::Viewport viewport{c.width, c.height, c.width, c.height};
    render::DrawList list;
    render::BuildDrawList(snapshot, viewport, rendertest::FixedWidthMeasure, list);
    ExpectCorners(list, c.expected);
}

// Worked out by hand: the canvas fits the reference inside the screen (the smaller of the two
// ratios), and its own size is the screen over that scale; window y runs down from the top.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasMappingTest,
    ::testing::Values(
        // 2/3 scale; the canvas is exactly the reference.
        ScreenCase{"Landscape1280x720", 1280, 720,
                   {{{{13.333f, 640}, {146.667f, 706.667f}},
                     {{1133.333f, 13.333f}, {1266.667f, 80}},
                     {{506.667f, 293.333f}, {773.333f, 426.667f}},
                     {{33.333f, 33.333f}, {1246.667f, 686.667f}}}}},
        // 1000/1920 scale to fit the width; the canvas is 1920 x 1920 units, so the top-right widget
        // sits at the window's top, not at a 1080-unit line.
        ScreenCase{"Square1000x1000", 1000, 1000,
                   {{{{10.417f, 937.5f}, {114.583f, 989.583f}},
                     {{885.417f, 10.417f}, {989.583f, 62.5f}},
                     {{395.833f, 447.917f}, {604.167f, 552.083f}},
                     {{26.042f, 26.042f}, {973.958f, 973.958f}}}}},
        // A landscape layout on a portrait window: 0.375 scale, a canvas 3413 units tall.
        ScreenCase{"Portrait720x1280", 720, 1280,
                   {{{{7.5f, 1235}, {82.5f, 1272.5f}},
                     {{637.5f, 7.5f}, {712.5f, 45}},
                     {{285, 602.5f}, {435, 677.5f}},
                     {{18.75f, 18.75f}, {701.25f, 1261.25f}}}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
