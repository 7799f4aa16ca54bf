/*
 * Checks how a rectangle's screen position follows from its pivot, size and parent, and how a
 * layout rebuild reports itself. The geometry tests build plates with round numbers and compare
 * the rectangle in local and screen terms, then probe points around its edges. With y pointing up,
 * the smallest coordinates belong to the bottom-left corner. The rebuild test drives the layout
 * directly, without running frames, and watches the hook, the counter and the exception.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::Rect;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;

namespace {

class RectTransformTest : public EngineTest {};

TEST_F(RectTransformTest, ContainsScreenPointIncludesLeftAndBottomEdgesOnly) {
    // Pivot at the bottom-left corner: the rectangle spans x 10..110, y 20..70.
    auto& go = engine::GameObject::Create("plate");
    // The layout lists position, size and pivot. With the pivot at (0, 0) the position is the
    // bottom-left corner itself.
    auto& rt = uitest::AddRect(go, {{10, 20}, {100, 50}, {0, 0}});
    ASSERT_EQ(rt.screenRect(), Rect(10, 20, 100, 50));

    struct Case {
        Vector2 point;
        bool inside;
    };
    // The lower bounds belong to the rectangle and the upper ones do not: x 10 is inside, 109.99
    // is inside, 110 is outside. Two rectangles that share an edge therefore never both contain a
    // point on it. The last case negates the middle point to catch a lost sign.
    const Case cases[] = {
        {{10, 20}, true},         // bottom-left corner
        {{60, 45}, true},         // middle
        {{109.99f, 69.99f}, true},
        {{110, 45}, false},       // right edge
        {{60, 70}, false},        // top edge
        {{110, 70}, false},       // top-right corner
        {{9.99f, 45}, false},
        {{60, 19.99f}, false},
        {{-60, -45}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.point), c.inside)
            << "(" << c.point.x << ", " << c.point.y << ")";
}

TEST_F(RectTransformTest, PivotPlacesTheRectangleAroundThePosition) {
    auto& go = engine::GameObject::Create("plate");
    auto& rt = uitest::AddRect(go, {{100, 100}, {40, 20}, {0.5f, 0.5f}});
    // The local rectangle is measured from the pivot: half of 40 by 20 gives a corner at (-20,
    // -10). Adding the position (100, 100) gives the screen corner (80, 90).
    EXPECT_EQ(rt.rect(), Rect(-20, -10, 40, 20));
    EXPECT_EQ(rt.screenRect(), Rect(80, 90, 40, 20));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {80, 90}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {120, 100}));

    // With the pivot at the top-right corner, the rectangle's corner becomes 100 - 40 = 60 and 100
    // - 20 = 80.
    rt.SetPivot({1, 1});  // the rectangle moves, the pivot stays
    EXPECT_EQ(rt.position(), Vector2(100, 100));
    EXPECT_EQ(rt.screenRect(), Rect(60, 80, 40, 20));

    // The corners run clockwise from the bottom-left, and callers that index into them depend on
    // this order.
    const auto corners = rt.GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(60, 80, 0));   // bottom-left
    EXPECT_EQ(corners[1], Vector3(60, 100, 0));  // top-left
    EXPECT_EQ(corners[2], Vector3(100, 100, 0)); // top-right
    EXPECT_EQ(corners[3], Vector3(100, 80, 0));  // bottom-right
}

TEST_F(RectTransformTest, AChildIsPlacedFromItsParentsCentre) {
    // Parent with its pivot at the bottom-left: its centre is at (250, 150).
    auto& parent = engine::GameObject::Create("panel");
    auto& parentRect = uitest::AddRect(parent, {{200, 100}, {100, 100}, {0, 0}});
    auto& child = engine::GameObject::Create("button", &parent.transform());
    auto& childRect = uitest::AddRect(child, {{10, -5}, {20, 10}});
    EXPECT_EQ(childRect.parentRectTransform(), &parentRect);
    // The parent's centre (250, 150) plus the offset (10, -5). The parent's pivot at its corner
    // does not enter into it.
    EXPECT_EQ(childRect.position(), Vector2(260, 145));

    // A plain object between rectangles breaks the chain: a rectangle under it is a root.
    auto& plain = engine::GameObject::Create("group", &parent.transform());
    // The lookup stops at the direct parent, which has no rectangle, so the panel further up is
    // ignored and the offset is read as a screen position.
    auto& orphan = uitest::AddRect(engine::GameObject::Create("icon", &plain.transform()), {{10, -5}, {20, 10}});
    EXPECT_EQ(orphan.parentRectTransform(), nullptr);
    EXPECT_EQ(orphan.position(), Vector2(10, -5));
    // The child covers x 250 to 270 and y 140 to 150.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(childRect, {255, 142}));

    // The parent's centre is now (50, 50), and the child's unchanged offset gives (60, 45).
    parentRect.SetAnchoredPosition({0, 0});  // moving the parent carries the child
    EXPECT_EQ(childRect.position(), Vector2(60, 45));

    // Takes a screen position and works back to the offset: (50, 50) is the parent's centre, so
    // the offset becomes zero.
    childRect.SetPosition({50, 50});
    EXPECT_EQ(childRect.anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, ForcedRebuildRaisesTheHookAndCounts) {
    auto& rt = uitest::AddRect(engine::GameObject::Create("list"), {});
    std::vector<RectTransform*> seen;
    auto hook = rt.layoutRebuilt.Add([&](RectTransform& r) { seen.push_back(&r); });

    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    EXPECT_EQ(rt.layoutRebuildCount(), 2);
    EXPECT_EQ(seen, (std::vector<RectTransform*>{&rt, &rt}));

    // Removed before the next rebuild, so seen stays at two entries while the throwing hook runs.
    hook->Dispose();
    auto thrower = rt.layoutRebuilt.Add([](RectTransform&) { throw std::runtime_error("layout"); });
    EXPECT_THROW(engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt), std::runtime_error)
        << "a direct call reports a failing layout to its caller";
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
