/*
 * Checks the device side of input: polled keys, buttons and axes, the pointer and touches, the
 * order in which queued and scripted events are applied, and how control paths are resolved.
 * Scripted events are queued by frame number and applied as the engine steps. The tests then look
 * at the state through the engine's Input object, often once per frame from inside the update, or
 * through an action whose callbacks go to the journal. The last test resolves paths directly and
 * needs no engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "tests/engine/input/InputTestSupport.h"

using engine::InputAction;
using engine::InputActionType;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using inputtest::InputTest;
using Lines = std::vector<std::string>;

namespace {

class InputDevicesTest : public InputTest {
protected:
    engine::Input& In() { return Engine().input(); }

    // Runs frames 1..last and records `read` in each frame's update.
    template <class F>
    auto EachFrame(int64_t last, F read) {
        // Entry i holds the reading of frame i + 1, provided no frame has run before the call. The
        // element type is whatever the passed function returns.
        std::vector<decltype(read())> seen;
        // The callback fills a local vector by reference, so it must be disposed before this
        // function returns.
        auto probe = Engine().scheduler().EveryUpdate().Subscribe([&](const int64_t&) { seen.push_back(read()); });
        RunTo(last);
        probe->Dispose();
        return seen;
    }
};

// ---- Legacy polling -------------------------------------------------------------

TEST_F(InputDevicesTest, KeyAndButtonEdgesReadOnlyInTheFrameTheyHappen) {
    script_->Press(2, KeyCode::R).Release(4, KeyCode::R);
    script_->Press(6, "<Mouse>/leftButton").Release(6, "<Mouse>/leftButton");  // a click within one frame
    struct Reading {
        // The rows of the expected table list their values in this order. The last two cover mouse
        // buttons as well as keys, as the click in frame 6 shows.
        bool key, down, up, fire1, fire1Down, mouseUp, any, anyDown;
        bool operator==(const Reading&) const = default;
    };
    const auto seen = EachFrame(7, [&] {
        return Reading{In().GetKey(KeyCode::R),
                       In().GetKeyDown(KeyCode::R),
                       In().GetKeyUp(KeyCode::R),
                       In().GetButton("Fire1"),
                       In().GetButtonDown("Fire1"),
                       In().GetMouseButtonUp(0),
                       In().anyKey(),
                       In().anyKeyDown()};
    });
    // A click that begins and ends in frame 6 leaves both edges true while the held states are
    // false. Code that polls only the held state would miss it.
    const std::vector<Reading> expected = {
        {false, false, false, false, false, false, false, false},  // 1
        {true, true, false, false, false, false, true, true},      // 2: R goes down
        {true, false, false, false, false, false, true, false},    // 3: held
        {false, false, true, false, false, false, false, false},   // 4: R goes up
        {false, false, false, false, false, false, false, false},  // 5
        {false, false, false, false, true, true, false, true},     // 6: down and up again
        {false, false, false, false, false, false, false, false},  // 7
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << "frame " << i + 1;
}

TEST_F(InputDevicesTest, AxesReadThisFramesMovementScrollAndKeys) {
    script_->MouseDelta(2, {10, -20}).Scroll(2, {0, 1}).Press(3, KeyCode::D).Press(3, KeyCode::W).Press(3, KeyCode::S);
    struct Reading {
        float x, y, wheel, horizontal, vertical;
    };
    const auto seen = EachFrame(3, [&] {
        return Reading{In().GetAxis("Mouse X"), In().GetAxis("Mouse Y"), In().GetAxis("Mouse ScrollWheel"),
                       In().GetAxisRaw("Horizontal"), In().GetAxis("Vertical")};
    });
    ASSERT_EQ(seen.size(), 3u);
    // Axis values are scaled by a tenth: movement of 10 reads as 1.0, -20 as -2.0, and one scroll
    // unit as 0.1.
    EXPECT_FLOAT_EQ(seen[1].x, 1.0f);
    EXPECT_FLOAT_EQ(seen[1].y, -2.0f);
    EXPECT_FLOAT_EQ(seen[1].wheel, 0.1f);
    EXPECT_EQ(In().mouseScrollDelta(), Vector2::zero) << "scroll lasts one frame";
    EXPECT_FLOAT_EQ(seen[2].x, 0.0f) << "no movement in frame 3";
    EXPECT_FLOAT_EQ(seen[2].horizontal, 1.0f);
    EXPECT_FLOAT_EQ(seen[2].vertical, 0.0f) << "W and S cancel out";

    // A name that isn't set up is an error and not a silent zero, so a misspelled axis or button
    // shows itself. Mouse button index 3 is refused in the same way.
    try {
        In().GetAxis("Analog X");
        ADD_FAILURE() << "an axis that is not set up";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Input axis 'Analog X' is not set up");
    }
    EXPECT_THROW(In().GetButton("Fire9"), std::invalid_argument);
    EXPECT_THROW(In().GetMouseButton(3), std::invalid_argument);
}

// Here the script gives positions, not movement, so the movement has to be worked out from one
// position to the next.
TEST_F(InputDevicesTest, TheMouseMovesThePointerAndItsMovementIsTheDistance) {
    InputAction delta("PointerDelta", InputActionType::Value);
    delta.AddBinding("<Pointer>/delta");
    delta.Enable();
    journal_.Watch(delta);
    // Until a pointer event arrives there is no position at all, which differs from a position of
    // (0,0).
    EXPECT_FALSE(In().pointerPosition().has_value());
    // Frame 2 only sets the starting point. Frame 3 gives (110,95) - (100,100) = (10,-5), and with
    // no move in frame 4 the action cancels.
    script_->MoveMouse(2, {100, 100}).MoveMouse(3, {110, 95});

    RunTo(2);
    EXPECT_EQ(In().pointerPosition(), Vector2(100, 100));
    EXPECT_EQ(In().mousePosition(), engine::Vector3(100, 100, 0));
    EXPECT_TRUE(In().mousePresent());
    RunTo(4);

    EXPECT_EQ(journal_.lines, (Lines{"3 PointerDelta started (10,-5)", "3 PointerDelta performed (10,-5)",
                                     "4 PointerDelta canceled (0,0)"}))
        << "the first position of a mouse is no movement";
}

// ---- Touches -----------------------------------------------------------------------

TEST_F(InputDevicesTest, TouchesReportPhasesAndTheFirstFingerStaysPrimaryUntilAllLift) {
    // The action follows the primary finger only. Finger 1 lifts in frame 5 and cancels it
    // although finger 2 is still down, and finger 2 doesn't take over. Once finger 2 goes in frame
    // 7 none are left, so finger 3 becomes primary in frame 8.
    InputAction contact("TouchContact");
    contact.AddBinding("<Touchscreen>/press");
    contact.Enable();
    journal_.Watch(contact);
    script_->Touch(2, 1, TouchPhase::Began, {10, 10})
        .Touch(3, 1, TouchPhase::Moved, {15, 10})
        .Touch(3, 2, TouchPhase::Began, {50, 50})
        .Touch(5, 1, TouchPhase::Ended, {15, 10})
        .Touch(6, 2, TouchPhase::Moved, {60, 50})  // not primary: the pointer stays
        .Touch(7, 2, TouchPhase::Canceled, {60, 50})
        .Touch(8, 3, TouchPhase::Began, {5, 5});

    struct Finger {
        int id;
        TouchPhase phase;
        Vector2 delta;
        bool operator==(const Finger&) const = default;
    };
    const auto seen = EachFrame(8, [&] {
        std::vector<Finger> now;
        for (const Touch& t : In().touches()) now.push_back({t.fingerId, t.phase, t.deltaPosition});
        return now;
    });
    // One row per frame. A finger without an event is listed as Stationary with no movement, as
    // both are in frame 4. A lifted finger stays listed for the frame in which it ends and is gone
    // in the next: finger 1 ends in 5 and is missing from 6.
    const std::vector<std::vector<Finger>> expected = {
        {},
        {{1, TouchPhase::Began, {0, 0}}},
        {{1, TouchPhase::Moved, {5, 0}}, {2, TouchPhase::Began, {0, 0}}},
        {{1, TouchPhase::Stationary, {0, 0}}, {2, TouchPhase::Stationary, {0, 0}}},
        {{1, TouchPhase::Ended, {0, 0}}, {2, TouchPhase::Stationary, {0, 0}}},
        {{2, TouchPhase::Moved, {10, 0}}},
        {{2, TouchPhase::Canceled, {0, 0}}},
        {{3, TouchPhase::Began, {0, 0}}},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << "frame " << i + 1;

    EXPECT_EQ(journal_.lines,
              (Lines{"2 TouchContact started 1", "2 TouchContact performed 1", "5 TouchContact canceled 0",
                     "8 TouchContact started 1", "8 TouchContact performed 1"}))
        << "the second finger never becomes primary; a new one does once all lifted";
    EXPECT_EQ(In().pointerPosition(), Vector2(5, 5));
    EXPECT_EQ(In().mousePosition(), engine::Vector3(5, 5, 0)) << "the legacy mouse reads the last touch";
}

// Finger 4 moves without having gone down, and finger 5 goes down twice. Both events are dropped
// with a log message and the run continues.
TEST_F(InputDevicesTest, ATouchEventForAFingerInTheWrongStateIsLoggedAndIgnored) {
    script_->Touch(2, 4, TouchPhase::Moved, {1, 1})
        .Touch(3, 5, TouchPhase::Began, {1, 1})
        .Touch(3, 5, TouchPhase::Began, {2, 2});
    RunTo(3);
    EXPECT_TRUE(log_.Contains("Input: touch event for finger 4, which is not down; the event is ignored"));
    EXPECT_TRUE(log_.Contains("Input: finger 5 went down while already down; the event is ignored"));
    // Only finger 5 counts, and it keeps the position of its first touch, (1,1), not the (2,2) of
    // the ignored event. The count is asserted first because the next line reads touch 0.
    ASSERT_EQ(In().touchCount(), 1);
    EXPECT_EQ(In().GetTouch(0).position, Vector2(1, 1));
}

// ---- Sources and the queue -------------------------------------------------------

TEST_F(InputDevicesTest, ScriptedEventsComeInOrderAndLateOnesInTheNextFrame) {
    InputAction fire("Fire");
    fire.AddBinding("<Keyboard>/space");
    fire.Enable();
    journal_.Watch(fire);
    // The closure waits in the same queue as events and runs in frame 1, before the press the
    // script delivers for that frame.
    In().Enqueue([&] { journal_.lines.push_back("closure"); });
    script_->Press(1, KeyCode::Space);
    RunTo(2);
    script_->Release(1, KeyCode::Space);  // frame 1 is past: it comes in frame 3
    RunTo(3);

    EXPECT_EQ(journal_.lines, (Lines{"closure", "1 Fire started 1", "1 Fire performed 1", "3 Fire canceled 0"}))
        << "what was queued before the frame goes first";
    EXPECT_EQ(script_->lastPolledFrame(), 3);

    // The script object itself stays alive and still accepts events; it is just no longer asked
    // for them, so the press for frame 4 has no effect.
    In().RemoveSource(script_.get());
    script_->Press(4, KeyCode::Space);
    RunTo(4);
    EXPECT_FALSE(In().GetKey(KeyCode::Space)) << "a removed source is not polled";
}

TEST_F(InputDevicesTest, ScriptsRefuseBadPathsWhenWritten) {
    struct Case {
        const char* path;
        const char* message;
    };
    // <Pointer>/press is a valid path for a binding but not for a script: it stands for several
    // devices, and a scripted press has to come from one. <Mouse>/delta exists too, but it can't
    // be pressed.
    const Case cases[] = {
        {"<Keyboard>/rr", "control path '<Keyboard>/rr': <Keyboard> has no control 'rr'"},
        {"<Gamepad>/buttonSouth",
         "control path '<Gamepad>/buttonSouth': unknown device <Gamepad> (known: <Keyboard>, <Mouse>, <Touchscreen>, "
         "<Pointer>)"},
        {"Keyboard/r", "control path 'Keyboard/r' does not start with a device such as <Keyboard>"},
        {"<Pointer>/press", "control path '<Pointer>/press' names more than one device; name the device itself"},
        {"<Mouse>/delta", "control path '<Mouse>/delta' is not a button control"},
    };
    for (const Case& c : cases) {
        try {
            script_->Press(2, c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const engine::InputPathError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The path is checked before anything is queued, so a refused press leaves no event behind.
    EXPECT_EQ(script_->pending(), 0u);
}

TEST(InputControls, PathsResolveWithoutRegardToCaseAndPointerNamesEveryPointer) {
    namespace c = engine::controls;
    struct Case {
        const char* path;
        std::vector<int> controls;
    };
    // Some paths are aliases: <Mouse>/press means the left button. <Pointer>/delta yields two
    // controls, and the comparison is ordered, so the mouse has to come before the touch.
    const Case cases[] = {
        {"<Keyboard>/r", {c::Of(KeyCode::R)}},
        {"<keyboard>/R", {c::Of(KeyCode::R)}},
        {"<Keyboard>/1", {c::Of(KeyCode::Alpha1)}},
        {"<Keyboard>/escape", {c::Of(KeyCode::Escape)}},
        {"<Mouse>/press", {c::kMouseLeft}},
        {"<Touchscreen>/primaryTouch/press", {c::kTouchPress}},
        {"<Pointer>/delta", {c::kMouseDelta, c::kTouchDelta}},
    };
    for (const Case& k : cases) EXPECT_EQ(c::Resolve(k.path), k.controls) << k.path;
    // Each control's own path must lead back to that control and no other. A control added with a
    // missing or shared path would fail here.
    for (int control = 0; control < c::kCount; ++control)
        EXPECT_EQ(c::Resolve(c::Path(control)), std::vector<int>{control}) << c::Path(control);
}

}  // namespace
