/*
 * Drives two slider components through setters and simulated touches, then reads back the value,
 * the change notifications and the placed parts. The first fixture wires a CustomSlider by hand,
 * logs each announced value in changes_ and runs a frame so the slider has started before a test
 * body begins. The second puts a SliderTouchFix beside a standard slider and gives it a narrower
 * bar to measure on. Touch positions are fractions of a rect's current screen extent, so a test
 * states where along the bar the finger is, not which pixel.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/controls/CustomSlider.h"
#include "game/ui/controls/SliderTouchFix.h"
#include "tests/game/ui/controls/ControlsFixture.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// A 400-wide slider centred on the canvas: the area, a fill anchored at its left and a handle.
class CustomSliderTest : public ControlsTest {
protected:
    CustomSliderTest() {
        auto& go = uitest::Element("SensitivitySlider", {{0, 0}, {400, 40}}, &canvas_->gameObject());
        slider_ = &go.AddComponent<CustomSlider>();
        slider_->sliderArea = go.GetComponent<engine::RectTransform>();
        auto& fill = GameObject::Create("Fill", &go.transform()).AddComponent<engine::RectTransform>();
        fill.SetAnchors({0, 0}, {1, 1});
        slider_->fillRect = fill;
        slider_->handleRect = GameObject::Create("Handle", &go.transform()).AddComponent<engine::RectTransform>();
        // The y of 7 is there to be noticed: moving the handle along the slider must change x and
        // leave this height alone.
        slider_->handleRect->SetAnchoredPosition({0, 7});
        // Attached before the first frame, so a change raised while starting would be logged too.
        // The exact lists expected later rely on there being none.
        slider_->onValueChanged.Add([this](float v) { changes_.push_back(v); });
        Frames(1);  // Start shows the value
    }
    // The screen point `f` of the way along the slider.
    Vector2 Along(float f) const {
        // Values of f outside 0..1 are allowed and give points beyond the ends: -0.5 is half a
        // slider width left of the left edge.
        const auto r = slider_->sliderArea->screenRect();
        return {r.xMin() + f * r.width, r.center().y};
    }
    CustomSlider* slider_ = nullptr;
    std::vector<float> changes_;
};

struct SetCase {
    std::string name;
    bool wholeNumbers;
    float set;
    // Both the value read back and the one announced. It must differ from the 5 the test starts
    // at, or no change would be raised.
    float stored;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class CustomSliderSetTest : public CustomSliderTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(CustomSliderSetTest, ClampsRoundsAndAnnounces) {
    slider_->MaxValue(10.0f);
    slider_->Value(5.0f);
    // Rounding is switched on while the value is 5, already whole and inside 0..10, so the slider
    // holds exactly 5 when the case's value arrives.
    slider_->WholeNumbers(GetParam().wholeNumbers);
    // Setting up the 5 was itself announced, so the log is emptied last, leaving just the call
    // under test.
    changes_.clear();
    slider_->Value(GetParam().set);
    EXPECT_EQ(slider_->Value(), GetParam().stored);
    // Comparing the whole list checks that there was one announcement and that it carried the
    // clamped, rounded value and not the raw input.
    EXPECT_EQ(changes_, std::vector<float>{GetParam().stored});
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomSliderSetTest,
                         ::testing::Values(SetCase{"TwoAndAHalfRoundsDownToEven", true, 2.5f, 2.0f},
                                           SetCase{"ThreeAndAHalfRoundsUpToEven", true, 3.5f, 4.0f},
                                           SetCase{"TwoPointSixRoundsToThree", true, 2.6f, 3.0f},
                                           SetCase{"WithoutWholeNumbersTheValueStays", false, 2.5f, 2.5f},
                                           SetCase{"AboveTheRangeClampsToMax", true, 12.0f, 10.0f},
                                           SetCase{"BelowTheRangeClampsToMin", false, -3.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<SetCase>& info) { return info.param.name; });

TEST_F(CustomSliderTest, TheSameValueAgainOrAFloatHairAwayRaisesNothing) {
    slider_->MaxValue(1000.0f);
    slider_->Value(500.0f);
    slider_->Value(500.0f);
    // Floats near 500 lie about 0.00003 apart, so this is a different number from 500 and an exact
    // comparison would announce it.
    slider_->Value(500.0001f);  // well under a millionth of the magnitude
    EXPECT_EQ(changes_, std::vector<float>{500.0f});
    // A step of 0.01 is about 20 millionths of 500, large enough to count as a change.
    slider_->Value(500.01f);
    EXPECT_EQ(changes_.size(), 2u);
    // NaN compares false with both bounds, so clamping by comparison would not stop it. The slider
    // has to keep its last real value.
    slider_->Value(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider_->Value(), 500.01f) << "not a number is ignored";
}

TEST_F(CustomSliderTest, ABoundOrRoundingChangeReappliesTheValue) {
    slider_->MaxValue(10.0f);
    slider_->Value(7.5f);
    slider_->MaxValue(5.0f);
    EXPECT_EQ(slider_->Value(), 5.0f);
    // Raising the bound again does not bring 7.5 back: the clamped 5 is what the slider now holds,
    // so nothing is announced here.
    slider_->MaxValue(10.0f);
    slider_->Value(2.5f);
    slider_->WholeNumbers(true);
    EXPECT_EQ(slider_->Value(), 2.0f);
    // Four entries for the two direct sets, the clamp to 5 and the rounding of 2.5 to 2.
    EXPECT_EQ(changes_, (std::vector<float>{7.5f, 5.0f, 2.5f, 2.0f}));
}

TEST_F(CustomSliderTest, TheFillAndHandleShowTheFraction) {
    slider_->MaxValue(10.0f);
    slider_->Value(2.5f);
    EXPECT_EQ(slider_->fillRect->anchorMax(), Vector2(0.25f, 1.0f));
    // The handle's x counts from the slider's centre: 0.25 * 400 - 200 = -100.
    EXPECT_EQ(slider_->handleRect->anchoredPosition(), Vector2(-100.0f, 7.0f)) << "a quarter of 400 from the left, y kept";
    slider_->MinValue(2.5f);  // an empty range shows nothing filled
    // Maximum minus minimum is now 0, so the fraction cannot come from a plain division. The
    // expected fill is 0 even though the value sits at both ends of the range.
    slider_->MaxValue(2.5f);
    EXPECT_EQ(slider_->fillRect->anchorMax(), Vector2(0.0f, 1.0f));
}

TEST_F(CustomSliderTest, APressOrADragSetsTheValueUnderTheFinger) {
    slider_->MaxValue(10.0f);
    slider_->WholeNumbers(true);
    pointer_.Press(Along(0.75f));
    EXPECT_EQ(slider_->Value(), 8.0f) << "7.5 rounds to even";
    // The drag passes through 3 and then leaves the slider altogether. It must go on following the
    // finger there, with the value clamped to the minimum.
    pointer_.MoveTo(Along(0.3f)).MoveTo(Along(-0.5f));
    EXPECT_EQ(slider_->Value(), 0.0f) << "dragged past the left end";
    pointer_.Release();
}

// A standard slider 400 wide whose fill runs along an inset bar 360 wide (20 each side).
class SliderTouchFixTest : public ControlsTest {
protected:
    SliderTouchFixTest() {
        auto& go = uitest::Element("MusicSlider", {{0, 0}, {400, 40}}, &canvas_->gameObject());
        slider_ = &go.AddComponent<engine::Slider>();
        slider_->SetRange(0.0f, 10.0f);
        fix_ = &go.AddComponent<SliderTouchFix>();
        auto& fillArea = GameObject::Create("Fill Area", &go.transform()).AddComponent<engine::RectTransform>();
        fillArea.SetAnchors({0, 0}, {1, 1});
        // The anchors stretch the bar to its parent, so the size delta is added to the parent's
        // width: 400 - 40 = 360.
        fillArea.SetSizeDelta({-40.0f, 0.0f});
        fix_->fillRect = fillArea;
    }
    Vector2 AlongFill(float f) const {
        const auto r = fix_->fillRect->screenRect();
        return {r.xMin() + f * r.width, r.center().y};
    }
    engine::Slider* slider_ = nullptr;
    SliderTouchFix* fix_ = nullptr;
};

TEST_F(SliderTouchFixTest, APressJumpsTheValueToThePointOnTheFill) {
    // No frame has run since the component was added and the fixture never assigns its slider, so
    // it must have picked up the one already on the object.
    EXPECT_EQ(fix_->slider.get(), slider_) << "found beside it";
    // The point is 20 + 0.25 * 360 = 110 units from the slider's left edge, and 110 / 400 of the
    // range 0..10 would be 2.75.
    pointer_.Press(AlongFill(0.25f));
    EXPECT_FLOAT_EQ(slider_->value(), 2.5f) << "measured on the fill, not on the whole slider (2.75)";
    pointer_.MoveTo(AlongFill(0.6f));
    EXPECT_FLOAT_EQ(slider_->value(), 6.0f);
    // 20 + 1.2 * 360 = 452 lies outside the 400-wide slider as well, so the pressed slider has to
    // keep receiving the drag.
    pointer_.MoveTo(AlongFill(1.2f)).Release();
    EXPECT_FLOAT_EQ(slider_->value(), 10.0f) << "past the end of the fill";
}

TEST_F(SliderTouchFixTest, ASliderThatTakesNoInputDoesNotJump) {
    slider_->interactable = false;
    pointer_.Press(AlongFill(0.25f)).Release();
    EXPECT_EQ(slider_->value(), 0.0f);
}

TEST_F(SliderTouchFixTest, AFillOfNoWidthGivesTheMinimum) {
    // Starting from 5 makes the drop to the minimum visible.
    slider_->SetValue(5.0f);
    // 400 - 400 leaves a width of 0, where the finger's position cannot be divided by the width.
    fix_->fillRect->SetSizeDelta({-400.0f, 0.0f});
    pointer_.Press(uitest::Pointer::At(slider_->gameObject())).Release();
    EXPECT_EQ(slider_->value(), 0.0f);
}

}  // namespace
