/*
 * Checks the value widgets, namely toggle, slider and dropdown, along with event triggers whose
 * entries change at run time. The common pattern is to subscribe a listener that collects what it
 * hears, change the value by code or by pointer, and compare both the final value and the list.
 * That separates three outcomes: a change that is announced, a silent change and no change.
 * Pointer tests also need an event system and run a frame per step, while the tests that set
 * values by code run none.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Slider;
using engine::Toggle;
using engine::Vector2;

namespace {

class WidgetsTest : public EngineTest {
protected:
    uitest::Pointer pointer_{Engine(), [this] { Frames(1); }};
};

// A toggle starts out on, so setting it on again is no change. The two entries heard at the end
// come from the first click and from the last call.
TEST_F(WidgetsTest, ToggleNotifiesOnlyOnARealChange) {
    auto& go = uitest::Element("sound", {{100, 100}, {80, 40}});
    uitest::MakeEventSystem();
    auto& toggle = go.AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged.Add([&heard](bool on) { heard.push_back(on); });

    toggle.SetIsOn(true);  // already on
    // Turns it off silently, so that the click below is a real change back to on.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    pointer_.Click(go);
    EXPECT_TRUE(toggle.isOn());
    toggle.interactable = false;
    pointer_.Click(go);
    EXPECT_TRUE(toggle.isOn()) << "a non-interactable toggle ignores the pointer";
    toggle.SetIsOn(false);  // code may still set it
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

struct SliderCase {
    std::string name;
    float min, max;
    bool wholeNumbers;
    float set, expected;
    // False when the clamped or rounded result equals the starting value, even though a different
    // value was passed in.
    bool notified;  // from a value of `min`
};

void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderValueTest : public EngineTest, public ::testing::WithParamInterface<SliderCase> {};

// Runs each case twice on a fresh slider, once through the notifying setter and once through the
// silent one. Both must store the same value, and they may differ just in whether the listener is
// called.
TEST_P(SliderValueTest, ClampsRoundsAndNotifiesOnChange) {
    const SliderCase& c = GetParam();
    for (const bool notify : {true, false}) {
        auto& slider = GameObject::Create("slider").AddComponent<Slider>();
        slider.wholeNumbers = c.wholeNumbers;
        slider.SetRange(c.min, c.max);
        // Every case starts from its minimum, set before the listener is added, so the setup
        // itself is never counted.
        slider.SetValueWithoutNotify(c.min);
        int calls = 0;
        // No case expects -1, so a listener that was called with the wrong value cannot pass by
        // accident.
        float heard = -1;
        slider.onValueChanged.Add([&](float v) { ++calls, heard = v; });
        notify ? slider.SetValue(c.set) : slider.SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << (notify ? "SetValue" : "without notify");
        EXPECT_EQ(calls, notify && c.notified ? 1 : 0);
        if (calls) {
            EXPECT_FLOAT_EQ(heard, c.expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SliderValueTest,
    ::testing::Values(SliderCase{"InRange", 0, 1, false, 0.4f, 0.4f, true},
                      SliderCase{"AboveMax", 0, 1, false, 3, 1, true},
                      SliderCase{"BelowMinIsNoChange", 0, 1, false, -2, 0, false},
                      SliderCase{"WholeNumbersRound", 0, 10, true, 6.6f, 7, true},
                      SliderCase{"WholeNumbersRoundDownToNoChange", 0, 10, true, 0.4f, 0, false},
                      SliderCase{"NotANumberIsIgnored", 0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0,
                                 false},
                      SliderCase{"NoWholeNumberInRangeKeepsTheValue", 0.2f, 0.8f, true, 0.5f, 0.5f, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(WidgetsTest, SliderFollowsThePressAndTheDrag) {
    uitest::MakeEventSystem();
    auto& go = uitest::Element("sensitivity", {{200, 100}, {200, 20}});  // x 100..300
    auto& slider = go.AddComponent<Slider>();
    slider.SetRange(0, 10);
    std::vector<float> heard;
    slider.onValueChanged.Add([&heard](float v) { heard.push_back(v); });

    pointer_.Press({150, 100});
    // 50 of the 200 pixels from the left edge is a quarter of the range 0 to 10. The press alone
    // sets the value, before any movement.
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    pointer_.MoveTo({250, 100}).MoveTo({400, 100}).Release();
    EXPECT_FLOAT_EQ(slider.value(), 10.0f) << "a drag past the end stops at the maximum";
    // One entry per change: 250 gives 7.5 and 400 is clamped to 10. The release adds nothing.
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10.0f}));

    // The value is now measured from the right edge, so x 150 is three quarters of the way and
    // gives 7.5 where it gave 2.5 before.
    slider.direction = Slider::Direction::RightToLeft;
    pointer_.Click(Vector2(150, 100));
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
}

// What a player sees of a slider: the fill reaches the value from the start edge and the handle
// sits on it, for each direction, and both follow a change of range too.
TEST_F(WidgetsTest, SliderFillAndHandleShowTheValueInEveryDirection) {
    struct Case {
        Slider::Direction direction;
        // Indexes the anchor vectors: 0 for x, 1 for y.
        int axis;
        float fillMin, fillMax, handle;  // along the axis, for a value of a quarter
    };
    // A value of 2 in the range 0 to 8 is a quarter. The reversed directions fill from the far
    // end, so the fill covers 0.75 to 1 and the handle sits at 0.75.
    for (const Case& c : {Case{Slider::Direction::LeftToRight, 0, 0.0f, 0.25f, 0.25f},
                          Case{Slider::Direction::RightToLeft, 0, 0.75f, 1.0f, 0.75f},
                          Case{Slider::Direction::BottomToTop, 1, 0.0f, 0.25f, 0.25f},
                          Case{Slider::Direction::TopToBottom, 1, 0.75f, 1.0f, 0.75f}}) {
        auto& go = uitest::Element("bar", {{200, 100}, {200, 200}});
        auto& fill = uitest::Element("Fill", {{}, {0, 0}}, &go);
        auto& handle = uitest::Element("Handle", {{}, {20, 20}}, &go);
        auto& slider = go.AddComponent<Slider>();
        slider.direction = c.direction;
        slider.SetRange(0, 8);
        slider.SetValueWithoutNotify(2);
        // Attached after the value was set, so attaching has to place the visuals by itself
        // without waiting for a change.
        slider.SetVisuals(fill.GetComponent<engine::RectTransform>(), handle.GetComponent<engine::RectTransform>());
        const auto* f = fill.GetComponent<engine::RectTransform>();
        const auto* h = handle.GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(f->anchorMin()[c.axis], c.fillMin) << static_cast<int>(c.direction);
        EXPECT_FLOAT_EQ(f->anchorMax()[c.axis], c.fillMax) << static_cast<int>(c.direction);
        EXPECT_FLOAT_EQ(h->anchorMin()[c.axis], c.handle) << static_cast<int>(c.direction);
        EXPECT_FLOAT_EQ(h->anchorMax()[c.axis], c.handle) << static_cast<int>(c.direction);
        // Raises no value change, as 2 is still in range, yet the fill must grow to the full
        // length because the value is now the maximum.
        slider.SetRange(0, 2);  // the value is now the whole range
        EXPECT_FLOAT_EQ(f->anchorMax()[c.axis] - f->anchorMin()[c.axis], 1.0f) << static_cast<int>(c.direction);
        slider.SetValue(0);
        EXPECT_FLOAT_EQ(f->anchorMax()[c.axis] - f->anchorMin()[c.axis], 0.0f) << static_cast<int>(c.direction);
    }
}

// Changes the list of entries while an event is being delivered and between events, and mixes in a
// listener that throws. Neither may disturb the remaining entries.
TEST_F(WidgetsTest, EventTriggerEntriesComeAndGoAtRunTime) {
    uitest::MakeEventSystem();
    auto& go = uitest::Element("fire", {{100, 100}, {100, 100}});
    auto& trigger = go.AddComponent<engine::EventTrigger>();
    std::vector<std::string> log;
    // Zero stands for not added yet. The guard in the listener relies on it to add the second
    // entry just once, however often the first one runs.
    uint64_t later = 0;
    const uint64_t down = trigger.AddEntry(engine::EventTriggerType::PointerDown, [&](engine::PointerEventData& e) {
        log.push_back("down " + std::to_string(static_cast<int>(e.position.x)));
        // Added while the event runs: heard from the next event on.
        if (!later)
            later = trigger.AddEntry(engine::EventTriggerType::PointerDown,
                                     [&](engine::PointerEventData&) { log.push_back("later"); });
    });
    trigger.AddEntry(engine::EventTriggerType::PointerUp, [&](engine::PointerEventData&) { log.push_back("up"); });
    trigger.AddEntry(engine::EventTriggerType::PointerClick, [](engine::PointerEventData&) {
        throw std::runtime_error("listener fault");
    });

    pointer_.Click(Vector2(90, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"down 90", "up"})) << "a throwing listener is logged, not fatal";
    log.clear();
    // The first call removes the entry and the second finds nothing, which the return value tells
    // apart.
    EXPECT_TRUE(trigger.RemoveEntry(down));
    EXPECT_FALSE(trigger.RemoveEntry(down));
    pointer_.Click(Vector2(95, 100));
    // The entry added during the first click is heard now, and the removed one is silent. The
    // throwing entry is still in place and still does no harm.
    EXPECT_EQ(log, (std::vector<std::string>{"later", "up"}));
}

// The value is an index that must stay valid whenever the value or the options change. With no
// options it stays 0 and the caption is empty.
TEST_F(WidgetsTest, DropdownKeepsItsValueWithinTheOptions) {
    auto& dropdown = GameObject::Create("language").AddComponent<engine::Dropdown>();
    std::vector<int> heard;
    dropdown.onValueChanged.Add([&heard](int v) { heard.push_back(v); });
    EXPECT_EQ(dropdown.captionText(), "");
    dropdown.SetValue(2);  // no options: stays 0, nothing changed
    dropdown.SetOptions({"English", "Русский", "Türkçe"});
    dropdown.SetValue(2);
    EXPECT_EQ(dropdown.captionText(), "Türkçe");
    dropdown.SetValue(7);  // clamped to the last: no change
    // A negative index is clamped to 0. This is a real change from 2, but a silent one, so it is
    // missing from the list at the end.
    dropdown.SetValueWithoutNotify(-3);
    EXPECT_EQ(dropdown.value(), 0);
    dropdown.SetOptions({"English"});
    dropdown.SetValueWithoutNotify(0);
    dropdown.SetOptions({"English", "Русский"});
    dropdown.SetValue(1);
    // Index 1 no longer exists, so the value drops to 0. Listeners are not told, as the final list
    // ends with the 1 set just before.
    dropdown.SetOptions({"English"});
    EXPECT_EQ(dropdown.value(), 0) << "fewer options pull the value back in";
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));
}

}  // namespace
