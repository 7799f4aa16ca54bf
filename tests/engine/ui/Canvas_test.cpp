/*
 * Checks how UI rectangles are placed on the screen and how group settings pass down the object
 * tree. The layout tests build a small parent and child tree, set anchors, pivot, size and scale,
 * and compare the resulting screen rectangles with ones worked out by hand. The canvas tests add
 * the fit to a reference resolution, and the group tests check combined alpha and flags. No test
 * steps a frame between changing a setting and reading the result, so the queries must reflect the
 * current settings at once.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::Canvas;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace {

void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A child of a 1920x1080 root centred on the screen, worked out by hand.
struct AnchorCase {
    std::string name;
    // Anchors are fractions of the parent's size, and sizeDelta is added to the span between them.
    // The pivot is a fraction of the element's own size; it is the point that anchoredPosition
    // places and that scale leaves fixed.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    Rect expected;
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class AnchorTest : public EngineTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, ResolvesToTheScreenRectangle) {
    const AnchorCase& c = GetParam();
    auto& root = GameObject::Create("root");
    uitest::AddRect(root, {{960, 540}, {1920, 1080}});
    auto& go = GameObject::Create("child", &root.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchoredPosition);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetScale(c.scale);
    ExpectRectNear(rt.screenRect(), c.expected);
    // The hit test has to agree with the rectangle. In the mirrored case this needs a rectangle
    // with positive width, even though the scale is negative.
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(rt, c.expected.center()));
}

const Vector2 kCentre{0.5f, 0.5f}, kOne{1, 1}, kZero{0, 0};

// StretchedWithMargins spans the whole parent, so its size is 1920 - 40 by 1080 - 20, centred at
// 20, 10. PivotBlendsStretchedAnchors spans 480 to 1440 in x; pivot x 0 puts its left edge at 480,
// and its height of 100 is centred on 540, giving y 490. MirroredStaysAProperRect has its pivot on
// the left edge at 960, so scale -1 flips it to cover 860 to 960, reported as x 860 with width
// 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTest,
    ::testing::Values(
        AnchorCase{"Centred", kCentre, kCentre, kCentre, {0, 0}, {200, 100}, kOne, {860, 490, 200, 100}},
        AnchorCase{"BottomLeftCorner", kZero, kZero, kZero, {10, 20}, {100, 50}, kOne, {10, 20, 100, 50}},
        AnchorCase{"TopRightCorner", kOne, kOne, kOne, {-10, -10}, {100, 50}, kOne, {1810, 1020, 100, 50}},
        AnchorCase{"StretchedWithMargins", kZero, kOne, kCentre, {0, 0}, {-40, -20}, kOne, {20, 10, 1880, 1060}},
        AnchorCase{"BottomBar", kZero, {1, 0}, {0.5f, 0}, {0, 30}, {0, 80}, kOne, {0, 30, 1920, 80}},
        AnchorCase{"PivotBlendsStretchedAnchors", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {0, 0}, {0, 100},
                   kOne, {480, 490, 960, 100}},
        AnchorCase{"ScaledAboutTheCentre", kCentre, kCentre, kCentre, {0, 0}, {100, 50}, {2, 2},
                   {860, 490, 200, 100}},
        AnchorCase{"ScaledAboutTheCorner", kCentre, kCentre, kZero, {0, 0}, {200, 100}, {0.5f, 0.5f},
                   {960, 540, 100, 50}},
        AnchorCase{"MirroredStaysAProperRect", kCentre, kCentre, kZero, {0, 0}, {100, 50}, {-1, 1},
                   {860, 540, 100, 50}}),
    [](const auto& info) { return info.param.name; });

class CanvasTest : public EngineTest {};

TEST_F(CanvasTest, ScaleCarriesDownToChildrenAndTheirHitArea) {
    auto& root = GameObject::Create("root");
    auto& panel = GameObject::Create("panel", &root.transform());
    uitest::AddRect(root, {{960, 540}, {1920, 1080}});
    auto& panelRect = uitest::AddRect(panel, {{0, 0}, {400, 200}});
    panelRect.SetScale({2, 2});
    auto& badge = GameObject::Create("badge", &panel.transform());
    auto& badgeRect = badge.AddComponent<RectTransform>();
    badgeRect.SetAnchors({1, 1}, {1, 1});
    badgeRect.SetPivot({1, 1});
    badgeRect.SetSizeDelta({100, 50});
    // The panel is centred on 960, 540 and doubled to 800 by 400, so it starts at 560, 340 and its
    // top-right corner is at 1360, 740. The badge hangs from that corner at twice its 100 by 50,
    // which puts it at 1160, 640.
    ExpectRectNear(panelRect.screenRect(), {560, 340, 800, 400});
    ExpectRectNear(badgeRect.screenRect(), {1160, 640, 200, 100});
    EXPECT_EQ(badgeRect.lossyScale(), Vector2(2, 2));

    // Moving to a screen point goes through the parent's scale.
    badgeRect.SetPosition({1300, 700});
    EXPECT_NEAR(badgeRect.position().x, 1300, 1e-3f);
    EXPECT_NEAR(badgeRect.position().y, 700, 1e-3f);
    // The pivot moved from the corner at 1360, 740 to 1300, 700, which is -60, -40 on the screen.
    // Divided by the panel's scale of 2, that is -30, -20 in the parent's units.
    EXPECT_EQ(badgeRect.anchoredPosition(), Vector2(-30, -20));
}

TEST_F(CanvasTest, SetSizeAccountsForStretchedAnchors) {
    auto& root = GameObject::Create("root");
    uitest::AddRect(root, {{500, 500}, {1000, 400}});
    auto& child = GameObject::Create("child", &root.transform());
    auto& rt = child.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0.5f, 1});
    rt.SetSize({300, 300});
    // The anchors span half the width and the full height, 500 by 400. A size of 300 by 300
    // therefore needs a delta of 300 - 500 = -200 and 300 - 400 = -100.
    EXPECT_EQ(rt.sizeDelta(), Vector2(-200, -100));
    EXPECT_EQ(rt.size(), Vector2(300, 300));
}

// An overlay canvas covers the screen at the scale that fits the reference resolution.
struct ScaleCase {
    std::string name;
    int width, height;
    // Without a value, one canvas unit is one pixel whatever the screen size.
    std::optional<Vector2> reference;
    float factor;
    Rect topRightButton;  // a 200x100 button in the canvas's top-right corner
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CanvasScaleTest : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, FitsTheReferenceCanvasOnTheScreen) {
    const ScaleCase& c = GetParam();
    Engine().screen().SetResolution(c.width, c.height);
    auto& root = GameObject::Create("canvas");
    auto& canvasRect = root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = c.reference;
    auto& button = GameObject::Create("button", &root.transform());
    auto& rt = button.AddComponent<RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({200, 100});

    EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-4f);
    // The canvas covers the whole screen even where its shape differs from the reference. The
    // factor changes how many units fit on it, not the area it covers.
    ExpectRectNear(canvasRect.screenRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    ExpectRectNear(rt.screenRect(), c.topRightButton);
}

// The factor is the smaller of the width and height ratios, so the whole reference area fits. For
// 2560x1080 these are 1.33 and 1, giving 1; for 960x1080 they are 0.5 and 1, giving 0.5 and a
// button of 100 by 50 in the corner at 860, 1030. A reference with a zero side has no usable ratio
// and is treated like no reference at all.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(
        ScaleCase{"ReferenceSize", 1920, 1080, Canvas::kLandscapeReference, 1.0f, {1720, 980, 200, 100}},
        ScaleCase{"SmallerScreen", 1280, 720, Canvas::kLandscapeReference, 2.0f / 3.0f,
                  {1280 - 400.0f / 3, 720 - 200.0f / 3, 400.0f / 3, 200.0f / 3}},
        ScaleCase{"WiderScreenFitsTheHeight", 2560, 1080, Canvas::kLandscapeReference, 1.0f,
                  {2360, 980, 200, 100}},
        ScaleCase{"TallerScreenFitsTheWidth", 960, 1080, Canvas::kLandscapeReference, 0.5f,
                  {860, 1030, 100, 50}},
        ScaleCase{"PortraitPhone", 540, 960, Canvas::kPortraitReference, 0.5f, {440, 910, 100, 50}},
        ScaleCase{"NoReferenceIsOnePixelPerUnit", 1280, 720, std::nullopt, 1.0f, {1080, 620, 200, 100}},
        ScaleCase{"DegenerateReferenceIsIgnored", 1280, 720, Vector2(0, 1080), 1.0f, {1080, 620, 200, 100}}),
    [](const auto& info) { return info.param.name; });

// Groups over groups: alpha multiplies, the flags hold only if every group allows them.
struct GroupSettings {
    float alpha;
    bool interactable, blocksRaycasts, ignoreParentGroups;
};

struct GroupCase {
    std::string name;
    GroupSettings outer, inner;
    // When false, the inner group keeps its settings but must have no effect.
    bool innerEnabled;
    // The combined results expected on the button, which carries the inner group.
    float alpha;
    bool interactable, raycasts;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

GroupSettings Group(float alpha, bool interactable, bool blocks, bool ignoreParents = false) {
    return {alpha, interactable, blocks, ignoreParents};
}

class CanvasGroupTest : public EngineTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupTest, InheritsDownTheTree) {
    const GroupCase& c = GetParam();
    auto& window = GameObject::Create("window");
    // The panel has no group of its own, so the window's settings must pass through it to reach
    // the button.
    auto& panel = GameObject::Create("panel", &window.transform());
    auto& button = GameObject::Create("button", &panel.transform());
    auto copy = [](CanvasGroup& to, const GroupSettings& from) {
        to.alpha = from.alpha;
        to.interactable = from.interactable;
        to.blocksRaycasts = from.blocksRaycasts;
        to.ignoreParentGroups = from.ignoreParentGroups;
    };
    copy(window.AddComponent<CanvasGroup>(), c.outer);
    auto& inner = button.AddComponent<CanvasGroup>();
    copy(inner, c.inner);
    inner.SetEnabled(c.innerEnabled);
    EXPECT_NEAR(CanvasGroup::AlphaOf(button), c.alpha, 1e-5f);
    EXPECT_EQ(CanvasGroup::AllowsInteraction(button), c.interactable);
    EXPECT_EQ(CanvasGroup::AllowsRaycasts(button), c.raycasts);
    // The panel sits above the inner group, so only the window's alpha applies to it.
    EXPECT_NEAR(CanvasGroup::AlphaOf(panel), c.outer.alpha, 1e-5f) << "a child group does not reach up";
}

// Two alphas of 0.5 give 0.25. A group that ignores its parents cuts off everything above it, so
// 0.8 stays 0.8 instead of becoming 0.4, and the outer group's false flags no longer count. The
// disabled group has alpha 0 and both flags off, so counting it by mistake would change all three
// results.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasGroupTest,
    ::testing::Values(
        GroupCase{"AlphasMultiply", Group(0.5f, true, true), Group(0.5f, true, true), true, 0.25f, true, true},
        GroupCase{"NonInteractableParent", Group(1, false, true), Group(1, true, true), true, 1, false, true},
        GroupCase{"NonBlockingParent", Group(1, true, false), Group(1, true, true), true, 1, true, false},
        GroupCase{"NonInteractableChild", Group(1, true, true), Group(1, false, true), true, 1, false, true},
        GroupCase{"IgnoringParents", Group(0.5f, false, false), Group(0.8f, true, true, true), true, 0.8f, true,
                  true},
        GroupCase{"DisabledGroupCountsForNothing", Group(0.5f, true, true), Group(0, false, false), false, 0.5f,
                  true, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
