/*
 * Checks which callbacks an input action raises, in which frame and with what value, as scripted
 * devices change its controls. Most tests bind and enable an action, queue events by frame number,
 * run the engine to a frame and compare the journal's lines of frame, action, phase and value.
 * Others read the action directly, either from a probe in the update or between runs. The rest
 * cover enabling on a control already in use, handlers that destroy or disable actions during
 * dispatch, and an action that outlives its engine.
 */
#include "engine/input/InputAction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/engine/input/InputTestSupport.h"

using engine::InputAction;
using engine::InputActionType;
using engine::InputControlType;
using engine::KeyCode;
using engine::ScriptedInputSource;
using engine::TouchPhase;
using engine::Vector2;
using inputtest::InputTest;
using Lines = std::vector<std::string>;

namespace {

// ---- Phases raised by scripted devices, per action type ---------------------

struct PhaseCase {
    const char* name;
    InputActionType type;
    InputControlType expects;
    // All these paths are added to one action, so a case with two of them shows how their controls
    // combine.
    std::vector<const char*> bindings;
    // Called once before the first frame; it queues events under frame numbers and does not apply
    // them itself.
    std::function<void(ScriptedInputSource&)> script;
    // Each line reads frame, action, phase, value. Several lines can share a frame, and their
    // order counts.
    Lines expected;
    friend void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }
};

// InputTest is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class InputActionPhases : public InputTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(InputActionPhases, ScriptedDevicesRaiseTheseCallbacksInTheseFrames) {
    const PhaseCase& c = GetParam();
    InputAction action("A", c.type, c.expects);
    for (const char* path : c.bindings) action.AddBinding(path);
    action.Enable();
    journal_.Watch(action);
    c.script(*script_);

    // The last scripted event in the table is in frame 6, so running to 8 leaves room for a cancel
    // that comes a frame later and would show any stray callback after it.
    RunTo(8);

    EXPECT_EQ(journal_.lines, c.expected);
    // Shows that the script was played to its end. Without this, a case that expects no lines
    // could pass because its events never arrived.
    EXPECT_EQ(script_->pending(), 0u);
}

const char* const kR = "<Keyboard>/r";
const char* const kLeft = "<Mouse>/leftButton";

// The table sets the three types side by side. A Button starts and performs together on the press
// and cancels on the release, and with two bindings it stays pressed until both are up: R down in
// 2, mouse down in 3, R up in 4, mouse up in 5 gives a cancel only in 5. A Value performs again as
// its value changes and cancels at zero. A PassThrough has only performed, also for a release,
// which reports 0.
INSTANTIATE_TEST_SUITE_P(
    Types, InputActionPhases,
    ::testing::Values(
        PhaseCase{"ButtonPressThenRelease",
                  InputActionType::Button,
                  InputControlType::Button,
                  {kR},
                  [](ScriptedInputSource& s) { s.Press(2, kR).Release(4, kR); },
                  {"2 A started 1", "2 A performed 1", "4 A canceled 0"}},
        PhaseCase{"ButtonTapWithinOneFrame",
                  InputActionType::Button,
                  InputControlType::Button,
                  {kR},
                  [](ScriptedInputSource& s) { s.Press(3, kR).Release(3, kR); },
                  {"3 A started 1", "3 A performed 1", "3 A canceled 0"}},
        PhaseCase{"ButtonRepeatedPressIsOnePress",
                  InputActionType::Button,
                  InputControlType::Button,
                  {kR},
                  [](ScriptedInputSource& s) { s.Press(2, kR).Press(3, kR).Release(5, kR).Release(6, kR); },
                  {"2 A started 1", "2 A performed 1", "5 A canceled 0"}},
        PhaseCase{"ButtonReleaseWithoutPress",
                  InputActionType::Button,
                  InputControlType::Button,
                  {kR},
                  [](ScriptedInputSource& s) { s.Release(2, kR); },
                  {}},
        PhaseCase{"ButtonOverlappingBindingsEndWithTheLastRelease",
                  InputActionType::Button,
                  InputControlType::Button,
                  {kR, kLeft},
                  [](ScriptedInputSource& s) { s.Press(2, kR).Press(3, kLeft).Release(4, kR).Release(5, kLeft); },
                  {"2 A started 1", "2 A performed 1", "5 A canceled 0"}},
        PhaseCase{"ButtonOnThePointerPress",
                  InputActionType::Button,
                  InputControlType::Button,
                  {"<Pointer>/press"},
                  [](ScriptedInputSource& s) {
                      // One <Pointer>/press binding answers to both the mouse button and a touch,
                      // so the action goes through two full presses.
                      s.Press(2, kLeft).Release(3, kLeft);
                      s.Touch(5, 7, TouchPhase::Began, {1, 1}).Touch(6, 7, TouchPhase::Ended, {1, 1});
                  },
                  {"2 A started 1", "2 A performed 1", "3 A canceled 0", "5 A started 1", "5 A performed 1",
                   "6 A canceled 0"}},
        PhaseCase{"ValueMovementAddsUpWithinAFrame",
                  InputActionType::Value,
                  InputControlType::Vector2,
                  {"<Mouse>/delta", "<Touchscreen>/delta"},
                  [](ScriptedInputSource& s) {
                      // Each event is reported with the total so far: (5,0), then (5,0) + (1,1) =
                      // (6,1). Movement belongs to one frame, so with no event in frame 3 it falls
                      // to zero and the action cancels.
                      s.MouseDelta(2, {5, 0}).MouseDelta(2, {1, 1});
                  },
                  {"2 A started (5,0)", "2 A performed (5,0)", "2 A performed (6,1)", "3 A canceled (0,0)"}},
        PhaseCase{"ValueSteadyMovementPerformsEveryFrame",
                  InputActionType::Value,
                  InputControlType::Vector2,
                  {"<Mouse>/delta"},
                  [](ScriptedInputSource& s) {
                      // The value is the same (5,0) in both frames, yet frame 3 performs again.
                      // There is no cancel between them, because new movement arrives in the frame
                      // where the old one expires.
                      s.MouseDelta(2, {5, 0}).MouseDelta(3, {5, 0});
                  },
                  {"2 A started (5,0)", "2 A performed (5,0)", "3 A performed (5,0)", "4 A canceled (0,0)"}},
        PhaseCase{"ValueNoMovementIsNothing",
                  InputActionType::Value,
                  InputControlType::Vector2,
                  {"<Mouse>/delta"},
                  [](ScriptedInputSource& s) {
                      // An event that carries zero movement leaves the control at rest, so the
                      // action doesn't start.
                      s.MouseDelta(2, {0, 0});
                  },
                  {}},
        PhaseCase{"ValueTouchDrag",
                  InputActionType::Value,
                  InputControlType::Vector2,
                  {"<Mouse>/delta", "<Touchscreen>/delta"},
                  [](ScriptedInputSource& s) {
                      // Touching down only sets the point to measure from. The move gives (14,13)
                      // - (10,10) = (4,3), and lifting at the same place adds nothing, so frame 4
                      // cancels.
                      s.Touch(2, 1, TouchPhase::Began, {10, 10})
                          .Touch(3, 1, TouchPhase::Moved, {14, 13})
                          .Touch(4, 1, TouchPhase::Ended, {14, 13});
                  },
                  {"3 A started (4,3)", "3 A performed (4,3)", "4 A canceled (0,0)"}},
        PhaseCase{"ValueScroll",
                  InputActionType::Value,
                  InputControlType::Vector2,
                  {"<Mouse>/scroll"},
                  [](ScriptedInputSource& s) {
                      // Scroll adds up within a frame just as movement does: (0,1), then (0,2),
                      // and back to zero in the next frame.
                      s.Scroll(2, {0, 1}).Scroll(2, {0, 1});
                  },
                  {"2 A started (0,1)", "2 A performed (0,1)", "2 A performed (0,2)", "3 A canceled (0,0)"}},
        PhaseCase{"ValueOnAButton",
                  InputActionType::Value,
                  InputControlType::Any,
                  {kR},
                  [](ScriptedInputSource& s) { s.Press(2, kR).Release(3, kR); },
                  {"2 A started 1", "2 A performed 1", "3 A canceled 0"}},
        PhaseCase{"PassThroughReportsEveryChange",
                  InputActionType::PassThrough,
                  InputControlType::Button,
                  {kR, kLeft},
                  [](ScriptedInputSource& s) { s.Press(2, kR).Press(3, kLeft).Release(4, kR); },
                  {"2 A performed 1", "3 A performed 1", "4 A performed 0"}}),
    [](const ::testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

// ---- Readings of the frame ---------------------------------------------------

TEST_F(InputTest, ThisFrameReadingsHoldFromTheInputStepToTheNextOne) {
    InputAction fire("Fire", InputActionType::Button, InputControlType::Button);
    fire.AddBinding(kLeft);
    fire.Enable();
    script_->Press(3, kLeft).Release(5, kLeft);

    struct Reading {
        int64_t frame;
        // The first three are edges that last one frame; held is a state that lasts from press to
        // release.
        bool pressed, performed, released, held;
        bool operator==(const Reading&) const = default;
    };
    std::vector<Reading> seen;
    // The probe runs after the frame's input has been applied, which is why the press scripted for
    // frame 3 is already visible in frame 3. It captures locals by reference, so it is disposed
    // before the test returns.
    auto probe = Engine().scheduler().EveryUpdate().Subscribe([&](const int64_t&) {
        seen.push_back({Engine().time().frameCount(), fire.WasPressedThisFrame(), fire.WasPerformedThisFrame(),
                        fire.WasReleasedThisFrame(), fire.IsPressed()});
        EXPECT_EQ(fire.triggered(), fire.WasPerformedThisFrame());
    });
    RunTo(3);
    EXPECT_TRUE(fire.WasPerformedThisFrame()) << "still the frame that performed it, until the next input step";
    RunTo(6);

    // With a press in 3 and a release in 5, pressed and performed are true only in 3, held in 3
    // and 4, and released only in 5.
    const std::vector<Reading> expected = {
        {1, false, false, false, false}, {2, false, false, false, false}, {3, true, true, false, true},
        {4, false, false, false, true},  {5, false, false, true, false},  {6, false, false, false, false},
    };
    // The loop indexes expected by the size of seen, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "frame " << expected[i].frame << ": pressed " << seen[i].pressed
                                        << " performed " << seen[i].performed << " released " << seen[i].released
                                        << " held " << seen[i].held;
    probe->Dispose();
}

TEST_F(InputTest, ReadValueGivesTheCurrentValueAndRefusesAnotherType) {
    InputAction delta("PointerDelta", InputActionType::Value, InputControlType::Vector2);
    delta.AddBinding("<Mouse>/delta");
    InputAction fire("Fire", InputActionType::Button, InputControlType::Button);
    fire.AddBinding(kLeft);
    delta.Enable();
    fire.Enable();
    // An enabled action that has had no input reads as zero; it doesn't throw.
    EXPECT_EQ(delta.ReadValue<Vector2>(), Vector2::zero);

    script_->MouseDelta(2, {5, 0}).MouseDelta(2, {1, 1}).Press(2, kLeft).Release(3, kLeft);
    RunTo(2);
    EXPECT_EQ(delta.ReadValue<Vector2>(), Vector2(6, 1));
    EXPECT_EQ(delta.activeControl(), "<Mouse>/delta");
    EXPECT_EQ(fire.ReadValue<float>(), 1.0f);
    // The requested type has to match the kind of value the action holds. There is no conversion
    // from a button's float to a vector, and the message names the action and the type it does
    // hold.
    try {
        (void)fire.ReadValue<Vector2>();
        ADD_FAILURE() << "a button's value read as a vector";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("InputAction 'Fire': its value is a float"));
    }

    // The two values reach zero in different ways: the movement expires by itself in the new
    // frame, while the button needs the release scripted for frame 3.
    RunTo(3);
    EXPECT_EQ(delta.ReadValue<Vector2>(), Vector2::zero) << "no movement this frame";
    EXPECT_EQ(fire.ReadValue<float>(), 0.0f);
}

// ---- Enabling and disabling ----------------------------------------------------

TEST_F(InputTest, ADisabledActionRaisesNothingAndDisablingCancelsAPressInProgress) {
    // The whole script is queued up front, and the RunTo calls decide which events meet an enabled
    // action. The action is enabled during frames 5 to 6 and again from frame 9.
    InputAction fire("A", InputActionType::Button, InputControlType::Button);
    fire.AddBinding(kR);
    journal_.Watch(fire);
    script_->Press(2, kR).Release(3, kR);  // never enabled yet
    script_->Press(5, kR).Release(7, kR);  // disabled while held, at frame 6
    script_->Press(8, kR).Release(9, kR);  // enabled while held, after frame 8: its release is not a press
    script_->Press(10, kR);

    RunTo(4);
    EXPECT_FALSE(fire.IsPressed());
    fire.Enable();
    RunTo(6);
    // Disabling while R is held raises the cancel at once, with value 0 and still stamped with
    // frame 6. The real release in frame 7 then finds the action disabled and adds no second
    // cancel.
    fire.Disable();
    EXPECT_EQ(fire.phase(), engine::InputActionPhase::Disabled);
    RunTo(8);
    // R has been down since frame 8, but this action was made without the initial state check. It
    // therefore ignores the held key and starts only with the fresh press in frame 10.
    fire.Enable();
    RunTo(10);

    EXPECT_EQ(journal_.lines,
              (Lines{"5 A started 1", "5 A performed 1", "6 A canceled 0", "10 A started 1", "10 A performed 1"}));
}

struct InitialCase {
    const char* name;
    InputActionType type;
    const char* binding;
    bool initialStateCheck;
    // Called before the first frame to queue events. Some cases also queue events for frames after
    // the action is enabled, such as the release in frame 4.
    std::function<void(ScriptedInputSource&)> beforeEnable;  // runs in frame 2
    Lines expected;
    friend void PrintTo(const InitialCase& c, std::ostream* os) { *os << c.name; }
};

class InitialStateCheck : public InputTest, public ::testing::WithParamInterface<InitialCase> {};

// The action is watched from the start but enabled only after frame 2, when its control may
// already be in use. Whether that existing state is reported depends on initialStateCheck.
TEST_P(InitialStateCheck, AnActionEnabledOnAnActuatedControl) {
    const InitialCase& c = GetParam();
    InputAction action("A", c.type, InputControlType::Any, c.initialStateCheck);
    action.AddBinding(c.binding);
    journal_.Watch(action);
    c.beforeEnable(*script_);
    RunTo(2);
    action.Enable();  // between frames 2 and 3
    RunTo(5);
    EXPECT_EQ(journal_.lines, c.expected);
}

// With the check, the state found at enabling is reported in the next frame, so a key held since
// frame 2 starts the action in 3. Without it, the same key raises nothing, not even on its release
// in 4. A control at rest raises nothing even with the check on.
INSTANTIATE_TEST_SUITE_P(
    WithAndWithout, InitialStateCheck,
    ::testing::Values(InitialCase{"ValueReportsTheCurrentMovement",
                                  InputActionType::Value,
                                  "<Mouse>/delta",
                                  true,
                                  [](ScriptedInputSource& s) {
                                      // The movement of frame 2 is still the current value when
                                      // the action is enabled. Frame 3 reports it and then lets it
                                      // expire, so started, performed and canceled all fall in
                                      // that frame.
                                      s.MouseDelta(2, {5, 0});
                                  },
                                  {"3 A started (5,0)", "3 A performed (5,0)", "3 A canceled (0,0)"}},
                      InitialCase{"ValueWithoutTheCheckWaitsForAChange",
                                  InputActionType::Value,
                                  "<Mouse>/delta",
                                  false,
                                  [](ScriptedInputSource& s) {
                                      // The (5,0) from frame 2 is never reported. The first
                                      // callback is for the change in frame 4, and that movement
                                      // expires in 5.
                                      s.MouseDelta(2, {5, 0}).MouseDelta(4, {1, 0});
                                  },
                                  {"4 A started (1,0)", "4 A performed (1,0)", "5 A canceled (0,0)"}},
                      InitialCase{"ButtonHeldCountsAsAPress",
                                  InputActionType::Button,
                                  kR,
                                  true,
                                  [](ScriptedInputSource& s) { s.Press(2, kR).Release(4, kR); },
                                  {"3 A started 1", "3 A performed 1", "4 A canceled 0"}},
                      InitialCase{"ButtonHeldWithoutTheCheckIsIgnored",
                                  InputActionType::Button,
                                  kR,
                                  false,
                                  [](ScriptedInputSource& s) { s.Press(2, kR).Release(4, kR); },
                                  {}},
                      InitialCase{"NothingActuatedNothingRaised",
                                  InputActionType::Value,
                                  "<Mouse>/scroll",
                                  true,
                                  [](ScriptedInputSource&) {},
                                  {}}),
    [](const ::testing::TestParamInfo<InitialCase>& info) { return std::string(info.param.name); });

// ---- Handlers that change the actions under dispatch ----------------------------

TEST_F(InputTest, AHandlerMayDestroyOrDisableActionsOnTheSameControl) {
    // Held by pointer so that a handler can destroy it while the engine is still dispatching to
    // it; the other two live until the test ends.
    auto first = std::make_unique<InputAction>("First");
    InputAction second("Second");
    InputAction third("Third");
    // The actions are enabled in the order first, second, third, and the expected lines rely on
    // the key press reaching them in that order.
    for (InputAction* a : {first.get(), &second, &third}) {
        a->AddBinding(kR);
        a->Enable();
    }
    journal_.Watch(*first);
    journal_.Watch(second);
    journal_.Watch(third);
    // This destroys the action from inside its own started callback. Dispatch must then skip the
    // performed that would follow, and go on to the second action without touching the destroyed
    // one.
    auto destroyFirst = first->started.Add([&](const engine::CallbackContext&) { first.reset(); });
    // Third is disabled before the press reaches it. It has not started yet, so it gets no
    // canceled line either.
    auto disableThird = second.performed.Add([&](const engine::CallbackContext&) { third.Disable(); });
    script_->Press(2, kR);

    RunTo(2);

    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(journal_.lines, (Lines{"2 First started 1", "2 Second started 1", "2 Second performed 1"}))
        << "the destroyed action performs nothing; the one disabled before its turn hears nothing";
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// This test uses no fixture because it has to control when an engine exists: none at first, then
// one, then none again.
TEST(InputActionWithoutEngine, EnableNeedsAnEngineAndAnActionMayOutliveItsEngine) {
    // The console switch is static and outlasts this test, so the last line turns it back on for
    // the tests that follow.
    engine::Log::SetConsoleEnabled(false);
    InputAction late("Late");
    EXPECT_THROW(late.Enable(), std::logic_error);

    // Enable takes no engine argument; it succeeds from here on simply because an engine now
    // exists.
    auto engine = std::make_unique<engine::Engine>();
    InputAction fire("Fire");
    fire.AddBinding(kR);
    fire.Enable();
    // The event only waits in the queue. The Step that follows applies it, so IsPressed would
    // still be false between the two lines.
    engine->input().QueueEvent(engine::InputEvent::Key(KeyCode::R, true));
    engine->Step(1.0 / 60);
    EXPECT_TRUE(fire.IsPressed());
    // The engine goes away while the action is enabled and its key is down. From then on the
    // action has to read as released without reaching for the engine.
    engine.reset();

    EXPECT_FALSE(fire.IsPressed());
    EXPECT_FALSE(fire.WasPerformedThisFrame());
    fire.Disable();  // its engine is gone: nothing to detach from, nothing to crash on
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
