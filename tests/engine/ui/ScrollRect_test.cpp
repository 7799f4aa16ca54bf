/*
 * Drives a horizontal scroll view with a simulated mouse and checks how far its content travels,
 * what it reports and when a press counts as a click. Build must come first in each test, as it
 * creates the view, the strip, the cards and the event system. Positions are then compared in
 * screen pixels, so the same expectations hold on a scaled canvas. The strip is 800 pixels wider
 * than the view, and that difference is the full travel behind the normalized positions.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;

namespace {

// A shop row: a 400x200-pixel view over a 1200x200-pixel strip of three cards, the strip's left edge
// on the view's. With `scaled`, the same on a reference canvas drawn at half size.
class ScrollRectTest : public EngineTest {
protected:
    // The view covers x 200 to 600 and y 200 to 400 on the screen in both variants. Sizes are
    // multiplied by unit, so on the half-size canvas they come out as the same number of pixels.
    void Build(bool scaled) {
        GameObject* parent = nullptr;
        float unit = 1.0f;  // canvas units per screen pixel
        Vector2 centre{400, 300};
        if (scaled) {
            Engine().screen().SetResolution(960, 540);
            auto& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<engine::Canvas>().referenceResolution = engine::Canvas::kLandscapeReference;
            parent = &canvas;
            unit = 2.0f;
            // Screen point (400, 300) is (800, 600) in canvas units. Less the canvas centre (960,
            // 540) this gives (-160, 60).
            centre = {400 * unit - 960, 300 * unit - 540};  // from the canvas's centre
        }
        GameObject& view = uitest::Element("Shop", {centre, {400 * unit, 200 * unit}}, parent);
        scroll_ = &view.AddComponent<ScrollRect>();
        GameObject& strip = GameObject::Create("Content", &view.transform());
        auto& content = uitest::AddRect(strip, {{0, 0}, {1200 * unit, 200 * unit}, {0, 0.5f}});
        // Anchor and pivot both sit at the middle of the left edge, so an anchored position of
        // zero lines the strip up with the view's left side.
        content.SetAnchors({0, 0.5f}, {0, 0.5f});
        scroll_->content = &content;
        // The cards stand 400 apart and are 360 wide, centred at -400, 0 and 400 from the strip's
        // centre. On the screen the first covers x 220 to 580 before any scrolling.
        for (int i = 0; i < 3; ++i) {
            GameObject& card = uitest::Element("Card" + std::to_string(i),
                                               {{(200 + 400 * i) * unit - 600 * unit, 0}, {360 * unit, 180 * unit}}, &strip);
            // Records the card's index, so a test can tell which card was clicked as well as how
            // often. The loop index is captured by value, since the loop is over by the time a
            // click arrives.
            card.AddComponent<engine::Button>().onClick.Add([this, i] { clicked_.push_back(i); });
        }
        uitest::MakeEventSystem();
    }
    float ContentLeft() const { return scroll_->content->screenRect().xMin(); }
    float ContentBottom() const { return scroll_->content->screenRect().yMin(); }

    ScrollRect* scroll_ = nullptr;
    std::vector<int> clicked_;
    uitest::Pointer pointer_{Engine(), [this] { Frames(1); }};
};

struct DragCase {
    std::string name;
    bool scaled;
    bool horizontal;
    Vector2 drag;  // screen pixels
    // Negative when the strip moves left, which brings later cards into view.
    float moved;   // how far the strip's left edge went, in pixels
    // The share of the 800 pixels of travel that is used up: 300 moved gives 0.375.
    float normalized;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ScrollRectDragTest : public ScrollRectTest, public ::testing::WithParamInterface<DragCase> {};

// Compares the strip's edges before and after one complete drag, so the result does not depend on
// where the strip starts. The release ends the drag, which is why dragging must read false at the
// end.
TEST_P(ScrollRectDragTest, DragMovesTheContentWithinBounds) {
    const DragCase& c = GetParam();
    Build(c.scaled);
    scroll_->horizontal = c.horizontal;
    const float left = ContentLeft(), bottom = ContentBottom();
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 0.0f);
    const Vector2 from{300, 300};  // over the first card
    // Four steps by default. For a drag of 300 that is 75 pixels each, and the strip must travel
    // the full 300, with nothing lost to the drag threshold.
    pointer_.Drag(from, from + c.drag);
    EXPECT_NEAR(ContentLeft() - left, c.moved, 1e-3f);
    EXPECT_NEAR(ContentBottom() - bottom, 0.0f, 1e-3f) << "the strip fits the view's height: no vertical travel";
    EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), c.normalized, 1e-5f);
    EXPECT_TRUE(clicked_.empty()) << "a drag is not a click";
    EXPECT_FALSE(scroll_->dragging());
}

// A drag of -1000 stops at -800, where the last card's end meets the view's right side. A drag to
// the right from the start moves nothing. The scaled case repeats the first one with equal pixel
// results.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollRectDragTest,
                         ::testing::Values(DragCase{"FollowsTheFinger", false, true, {-300, 0}, -300, 0.375f},
                                           DragCase{"StopsAtTheLastCard", false, true, {-1000, 0}, -800, 1.0f},
                                           DragCase{"CannotPassTheFirstCard", false, true, {200, 0}, 0, 0.0f},
                                           DragCase{"DiagonalMovesOnlyAlongTheStrip", false, true, {-300, -80}, -300, 0.375f},
                                           DragCase{"HorizontalOff", false, false, {-300, 0}, 0, 0.0f},
                                           DragCase{"OnAScaledCanvasInPixels", true, true, {-300, 0}, -300, 0.375f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScrollRectTest, APressOnACardClicksItUnlessItTurnsIntoADrag) {
    Build(false);
    const Vector2 card0{300, 300};
    pointer_.Click(card0);
    EXPECT_EQ(clicked_, (std::vector<int>{0}));
    // Two steps of 3 pixels each, which still end in a click.
    pointer_.Drag(card0, card0 + Vector2{-6, 0}, 2);  // under the drag threshold
    EXPECT_EQ(clicked_, (std::vector<int>{0, 0}));
    EXPECT_FLOAT_EQ(ContentLeft(), 200.0f) << "no scroll below the threshold";
    // One card spacing to the left, so the second card takes over x 220 to 580.
    pointer_.Drag(card0, card0 + Vector2{-400, 0});
    EXPECT_EQ(clicked_, (std::vector<int>{0, 0})) << "the drag scrolled instead";
    // The second card now sits where the first was.
    pointer_.Click(card0);
    EXPECT_EQ(clicked_, (std::vector<int>{0, 0, 1}));
}

// The left edge starts at 200 and travels 800, so one half gives 200 - 400 = -200 and the far end
// gives -600.
TEST_F(ScrollRectTest, NormalizedPositionSetsTheContentAndNotifies) {
    Build(false);
    std::vector<Vector2> heard;
    scroll_->onValueChanged.Add([&heard](Vector2 v) { heard.push_back(v); });
    scroll_->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(ContentLeft(), -200.0f);
    scroll_->SetHorizontalNormalizedPosition(7.0f);
    EXPECT_FLOAT_EQ(ContentLeft(), -600.0f) << "clamped to the last card";
    scroll_->SetHorizontalNormalizedPosition(1.0f);  // already there
    // The strip is as tall as the view, so there is no vertical travel. The call changes nothing,
    // raises no event, and the position keeps reading 0.
    scroll_->SetVerticalNormalizedPosition(0.5f);    // nothing to scroll
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[0].x, 0.5f);
    // Listeners get the clamped value, not the 7 that was asked for.
    EXPECT_FLOAT_EQ(heard[1].x, 1.0f);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0.0f);
}

// Both ways of moving, by pointer and by code, must cope with a null content, and the position
// then reads as zero.
TEST_F(ScrollRectTest, WithoutContentNothingMoves) {
    Build(false);
    scroll_->content = nullptr;
    pointer_.Drag({300, 300}, {0, 300});
    scroll_->SetNormalizedPosition({1, 1});
    EXPECT_EQ(scroll_->normalizedPosition(), Vector2(0, 0));
}

}  // namespace
