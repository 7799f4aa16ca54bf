/*
 * Drives MouseInput with scripted window events and checks the engine events it makes, both as a
 * mouse and as a single finger. The first suite compares whole event sequences as text, and the
 * second checks how TakeFrame splits a queue of events into frames. The remaining tests join the
 * two: steps go through MouseInput into a pending queue, TakeFrame moves one frame's share to the
 * engine's input, and the engine then runs a frame, so that button clicks, drags, touch phases and
 * mouse axes can be read at the far end.
 */
#include "render/MouseInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::InputEvent;
using engine::TouchPhase;
using engine::Vector2;
using render::MouseInput;
using render::Viewport;

namespace {

// What a player does with the mouse, as the window reports it (window coordinates, y down).
struct Step {
    // The kind decides which other fields count: at serves Motion, Down and Up, relative serves
    // Motion and Wheel, locked only Motion, and button only Down and Up.
    enum class What { Motion, Down, Up, Wheel, FocusLost, Left };
    What what;
    Vector2 at{};
    Vector2 relative{};  // Motion; Wheel: the notches
    bool locked = false;
    int button = 0;
};

Step Move(Vector2 at, Vector2 relative = {}, bool locked = false) { return {Step::What::Motion, at, relative, locked}; }
// The position is a fixed point, the middle of a 1280x720 window, because a locked cursor stays
// put and only its relative movement matters in mouse mode.
Step Locked(Vector2 relative) { return {Step::What::Motion, {640, 360}, relative, true}; }
Step Down(Vector2 at, int button = 0) { return {Step::What::Down, at, {}, false, button}; }
Step Up(Vector2 at, int button = 0) { return {Step::What::Up, at, {}, false, button}; }
Step Wheel(Vector2 notches) { return {Step::What::Wheel, {}, notches}; }
Step FocusLost() { return {Step::What::FocusLost}; }
Step Left() { return {Step::What::Left}; }

// Events are appended to out, which is not cleared here, so several steps build up one sequence in
// the order they were fed. Wheel, FocusLost and Left are given no position or viewport; a finger
// cancelled by one of the last two is therefore reported where MouseInput last had it.
void Feed(MouseInput& mouse, const Step& s, const Viewport& viewport, std::vector<InputEvent>& out) {
    switch (s.what) {
        case Step::What::Motion: mouse.Motion(s.at, s.relative, s.locked, viewport, out); break;
        case Step::What::Down: mouse.Button(s.button, true, s.at, viewport, out); break;
        case Step::What::Up: mouse.Button(s.button, false, s.at, viewport, out); break;
        case Step::What::Wheel: mouse.Wheel(s.relative, out); break;
        case Step::What::FocusLost: mouse.FocusLost(out); break;
        case Step::What::Left: mouse.Left(out); break;
    }
}

std::string Text(Vector2 v) {
    // Rounding to whole numbers lets sequences be compared as exact strings without float noise,
    // and a negative zero prints as plain 0.
    auto n = [](float f) { return std::to_string(static_cast<int>(std::lround(f))); };
    return n(v.x) + "," + n(v.y);
}

std::string Text(const InputEvent& e) {
    // Indexed by the numeric value of the phase, so the names must stay in the order of
    // TouchPhase's enumerators. The drag test further down keeps a table of its own under the same
    // rule.
    static const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    switch (e.kind) {
        case InputEvent::Kind::Button:
            return std::string(engine::controls::Path(e.control)) + (e.pressed ? " down" : " up");
        case InputEvent::Kind::MouseMove: return "move " + Text(e.vector);
        case InputEvent::Kind::MouseDelta: return "delta " + Text(e.vector);
        case InputEvent::Kind::Scroll: return "scroll " + Text(e.vector);
        case InputEvent::Kind::Touch:
            return "finger " + std::to_string(e.fingerId) + " " + kPhases[static_cast<int>(e.phase)] + " " +
                   Text(e.vector);
    }
    return "?";
}

std::vector<std::string> Texts(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(Text(e));
    return out;
}

// Window size first, then drawable size. They are equal here, so only the y axis changes: window
// (100, 100) becomes (100, 720 - 100) = (100, 620).
const Viewport k720p{1280, 720, 1280, 720};
// Window (100, 100) is pixel (200, 200) from the top left, which is (200, 720 - 200) = (200, 520)
// from the bottom left. Movement is scaled and flipped but has no origin to subtract, so (3, 4)
// becomes (6, -8).
const Viewport kHighDensity{640, 360, 1280, 720};  // two drawable pixels to a window point

struct MouseCase {
    const char* name;
    bool touch;
    Viewport viewport;
    std::vector<Step> steps;
    std::vector<std::string> events;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }
};

class MouseInputTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseInputTest, TurnsTheWindowsMouseIntoEngineEvents) {
    const MouseCase& c = GetParam();
    // Each case starts with a new MouseInput, so no held button or finger carries over from
    // another case.
    MouseInput mouse(c.touch);
    std::vector<InputEvent> out;
    for (const Step& s : c.steps) Feed(mouse, s, c.viewport, out);
    EXPECT_EQ(Texts(out), c.events);
}

// As a mouse, a second Down of a held button, button 3, and a zero wheel or locked movement make
// no event. Leaving the window keeps held buttons down, while losing focus releases them once, so
// a second FocusLost is silent. As a finger, only button 0 counts, and a move is reported only
// while it is held and the position has changed. Leaving or losing focus cancels the finger, after
// which the late Up makes nothing.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MouseInputTest,
    ::testing::Values(
        MouseCase{"MotionIsAScreenPositionFromTheBottomLeft", false, k720p,
                  {Move({0, 0}), Move({100, 100}), Move({1279, 719})},
                  {"move 0,720", "move 100,620", "move 1279,1"}},
        MouseCase{"HighDensityWindowPointsBecomeDrawablePixels", false, kHighDensity,
                  {Move({100, 100}), Locked({3, 4})},
                  {"move 200,520", "delta 6,-8"}},
        MouseCase{"LockedCursorGivesMovementUpPositive", false, k720p,
                  {Locked({10, 5}), Locked({0, -7}), Locked({0, 0})},
                  {"delta 10,-5", "delta 0,7"}},
        MouseCase{"ButtonsAreTheEnginesMouseButtons", false, k720p,
                  {Down({1, 1}, 0), Down({1, 1}, 0), Down({1, 1}, 1), Down({1, 1}, 2), Up({1, 1}, 1),
                   Down({1, 1}, 3), Up({1, 1}, 0), Up({1, 1}, 2)},
                  {"<Mouse>/leftButton down", "<Mouse>/rightButton down", "<Mouse>/middleButton down",
                   "<Mouse>/rightButton up", "<Mouse>/leftButton up", "<Mouse>/middleButton up"}},
        MouseCase{"WheelScrollsInNotches", false, k720p, {Wheel({0, 1}), Wheel({0, 0}), Wheel({-1, -2})},
                  {"scroll 0,1", "scroll -1,-2"}},
        MouseCase{"FocusLostLetsHeldButtonsGo", false, k720p,
                  {Down({1, 1}, 0), Down({1, 1}, 1), Left(), FocusLost(), FocusLost()},
                  {"<Mouse>/leftButton down", "<Mouse>/rightButton down", "<Mouse>/leftButton up",
                   "<Mouse>/rightButton up"}},
        MouseCase{"TouchTapIsAFingerDownAndUp", true, k720p, {Down({100, 100}), Up({100, 100})},
                  {"finger 0 Began 100,620", "finger 0 Ended 100,620"}},
        MouseCase{"TouchDragMovesTheFingerOnlyWhenItMoves", true, k720p,
                  {Down({100, 100}), Move({150, 100}), Move({150, 100}), Move({150, 40}), Up({150, 40})},
                  {"finger 0 Began 100,620", "finger 0 Moved 150,620", "finger 0 Moved 150,680",
                   "finger 0 Ended 150,680"}},
        MouseCase{"TouchHasNoHoverNoOtherButtonsNoWheel", true, k720p,
                  {Move({100, 100}), Down({1, 1}, 1), Up({1, 1}, 1), Down({1, 1}, 2), Wheel({0, 1})},
                  {}},
        MouseCase{"TouchLeavingTheWindowWhileHeldCancels", true, k720p,
                  {Down({100, 100}), Move({200, 100}), Left(), Up({200, 100}), Left()},
                  {"finger 0 Began 100,620", "finger 0 Moved 200,620", "finger 0 Canceled 200,620"}},
        MouseCase{"TouchLosingFocusWhileHeldCancels", true, k720p, {Down({100, 100}), FocusLost(), FocusLost()},
                  {"finger 0 Began 100,620", "finger 0 Canceled 100,620"}},
        MouseCase{"TouchFollowsTheFingerEvenWhenTheCursorIsLocked", true, k720p,
                  {Down({100, 100}), Move({110, 100}, {10, 0}, true)},
                  {"finger 0 Began 100,620", "finger 0 Moved 110,620"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The events waiting at the start, and the text expected of each successive TakeFrame call until
// none are left.
struct FrameCase {
    const char* name;
    std::vector<InputEvent> pending;
    std::vector<std::vector<std::string>> frames;
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
};

class TakeFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(TakeFrameTest, ChangesEachButtonAndFingerOnceAFrame) {
    const FrameCase& c = GetParam();
    // A copy, because TakeFrame removes from the queue what it hands out and the parameter is
    // const.
    auto pending = c.pending;
    std::vector<std::vector<std::string>> frames;
    // The limit of ten ends the loop even if TakeFrame stops taking events; the comparison below
    // then fails instead of the test hanging.
    while (!pending.empty() && frames.size() < 10) {
        std::vector<InputEvent> frame;
        render::TakeFrame(pending, frame);
        frames.push_back(Texts(frame));
    }
    EXPECT_EQ(frames, c.frames);
}

const InputEvent kLeftDown = InputEvent::Key(engine::KeyCode::Mouse0, true);
const InputEvent kLeftUp = InputEvent::Key(engine::KeyCode::Mouse0, false);
const InputEvent kRDown = InputEvent::Key(engine::KeyCode::R, true);
const InputEvent kRUp = InputEvent::Key(engine::KeyCode::R, false);

InputEvent Finger(TouchPhase phase, Vector2 at = {10, 10}) { return InputEvent::Finger(0, phase, at); }

// A frame ends before an event that would change a button or finger already changed in it, and
// everything behind that event waits too, so order is kept. In the click case the up cannot join
// the down, and the move to (6, 6) behind it goes into the second frame although it conflicts with
// nothing. A finger's moves are not such a change: Began and both Moved events share a frame and
// only Ended is held back.
INSTANTIATE_TEST_SUITE_P(
    Batches, TakeFrameTest,
    ::testing::Values(
        FrameCase{"DifferentButtonsShareAFrame",
                  {kLeftDown, InputEvent::MouseMove({5, 5}), kRDown},
                  {{"<Mouse>/leftButton down", "move 5,5", "<Keyboard>/r down"}}},
        FrameCase{"AClickBetweenTwoFramesTakesTwo",
                  {InputEvent::MouseMove({5, 5}), kLeftDown, kLeftUp, InputEvent::MouseMove({6, 6})},
                  {{"move 5,5", "<Mouse>/leftButton down"}, {"<Mouse>/leftButton up", "move 6,6"}}},
        FrameCase{"ADoubleClickTakesFour",
                  {kLeftDown, kLeftUp, kLeftDown, kLeftUp},
                  {{"<Mouse>/leftButton down"},
                   {"<Mouse>/leftButton up"},
                   {"<Mouse>/leftButton down"},
                   {"<Mouse>/leftButton up"}}},
        FrameCase{"AKeyTapTakesTwo", {kRDown, kLeftDown, kRUp}, {{"<Keyboard>/r down", "<Mouse>/leftButton down"}, {"<Keyboard>/r up"}}},
        FrameCase{"AFingerTapTakesTwoAndItsMovesStayWithIt",
                  {Finger(TouchPhase::Began), Finger(TouchPhase::Moved, {20, 10}), Finger(TouchPhase::Moved, {30, 10}),
                   Finger(TouchPhase::Ended, {30, 10})},
                  {{"finger 0 Began 10,10", "finger 0 Moved 20,10", "finger 0 Moved 30,10"}, {"finger 0 Ended 30,10"}}},
        FrameCase{"MovementAloneIsOneFrame",
                  {InputEvent::MouseDelta({1, 2}), InputEvent::MouseDelta({3, 4}), InputEvent::Scroll({0, 1})},
                  {{"delta 1,2", "delta 3,4", "scroll 0,1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same window events through the engine's input system and event system, a frame at a time.
class MouseThroughEngineTest : public EngineTest {
protected:
    MouseThroughEngineTest() {
        // The same size as k720p, so one window pixel is one engine pixel and only y has to be
        // turned over.
        Engine().screen().SetResolution(1280, 720);
        uitest::MakeEventSystem();
    }

    // The window's events of one frame, then the engine's frame with what they made.
    void Frame(MouseInput& mouse, const std::vector<Step>& steps) {
        // New events go behind those an earlier call left in pending_, so a release that was held
        // back is delivered before anything fed later.
        for (const Step& s : steps) Feed(mouse, s, k720p, pending_);
        std::vector<InputEvent> frame;
        render::TakeFrame(pending_, frame);
        // Events have to be queued before the engine runs its frame, or that frame would not see
        // them.
        for (const auto& e : frame) Engine().input().QueueEvent(e);
        Frames(1);
    }

    // A 300x120 button 600 right and 300 down from the middle of a 1920x1080 reference canvas: on a
    // 1280x720 screen, 200x80 around (1040, 160), which is (1040, 560) in the window.
    engine::GameObject& ReferenceButton(int& clicks) {
        auto& root = engine::GameObject::Create("canvas");
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Canvas>().referenceResolution = engine::Canvas::kLandscapeReference;
        // The scale is 1280 / 1920 = 2/3. The centre is 640 + 600 * 2/3 = 1040 across and 360 -
        // 300 * 2/3 = 160 up, and the size is 300 * 2/3 = 200 by 120 * 2/3 = 80.
        auto& button = uitest::Element("button", {{600, -300}, {300, 120}}, &root);
        // The handler keeps a reference to the caller's counter, so that counter must outlive
        // every frame in which the button can be clicked.
        button.AddComponent<engine::Button>().onClick.Add([&clicks] { ++clicks; });
        return button;
    }

    // What TakeFrame held back, kept between Frame calls. An empty Frame therefore still delivers
    // waiting events.
    std::vector<InputEvent> pending_;
};

struct TapCase {
    const char* name;
    bool touch;
    bool oneFrame;  // down and up between the same two frames
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

// The engine fixture is already a GoogleTest fixture, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ReferenceButtonTapTest : public MouseThroughEngineTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ReferenceButtonTapTest, ClicksTheButtonWhereTheWindowShowsIt) {
    const TapCase& c = GetParam();
    int clicks = 0;
    auto& button = ReferenceButton(clicks);
    // The layout is checked before any tap, so that a wrong rectangle is not mistaken for a fault
    // in the pointer conversion.
    const engine::Rect rect = button.GetComponent<engine::RectTransform>()->screenRect();
    ASSERT_NEAR(rect.center().x, 1040.0f, 0.01f);
    ASSERT_NEAR(rect.center().y, 160.0f, 0.01f);
    ASSERT_NEAR(rect.width, 200.0f, 0.01f);
    MouseInput mouse(c.touch);
    // With oneFrame set, the press and release are fed together, TakeFrame holds the release back,
    // and the closing empty Frame delivers it. Otherwise the release has a frame of its own and
    // the last one is idle. In both cases the click has happened by the time tap returns.
    auto tap = [&](Vector2 at) {
        if (c.oneFrame) {
            Frame(mouse, {Move(at), Down(at), Up(at)});
        } else {
            Frame(mouse, {Move(at), Down(at)});
            Frame(mouse, {Up(at)});
        }
        Frame(mouse, {});
    };

    tap({1040, 160});
    EXPECT_EQ(clicks, 0) << "the window's y runs down: (1040, 160) there is the top right, not the button";
    tap({1040, 560});
    EXPECT_EQ(clicks, 1);
    // In window coordinates the button covers x from 940 to 1140 and y from 520 to 600. So (1135,
    // 590) is 5 inside the right edge and 10 inside the lower one, while x = 1145 below is 5
    // outside.
    tap({1135, 590});  // inside the 200x80 rectangle, near its corner
    EXPECT_EQ(clicks, 2);
    tap({1145, 560});  // just outside
    EXPECT_EQ(clicks, 2);
}

INSTANTIATE_TEST_SUITE_P(Schemes, ReferenceButtonTapTest,
                         ::testing::Values(TapCase{"FingerOverTwoFrames", true, false},
                                           TapCase{"FingerInOneFrame", true, true},
                                           TapCase{"MouseOverTwoFrames", false, false},
                                           TapCase{"MouseInOneFrame", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the three drag callbacks and keeps the position of the latest drag or end. Since
// OnEndDrag writes it too, last is the release point once a drag is over.
class DragRecorder : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    void OnBeginDrag(engine::PointerEventData&) override { ++begins; }
    void OnDrag(engine::PointerEventData& e) override {
        ++drags;
        last = e.position;
    }
    void OnEndDrag(engine::PointerEventData& e) override {
        ++ends;
        last = e.position;
    }
    int begins = 0, drags = 0, ends = 0;
    Vector2 last{};
};

TEST_F(MouseThroughEngineTest, AFingerDragsAcrossFramesAsATouchOnAPhone) {
    auto& panel = uitest::Element("panel", {{640, 360}, {600, 400}});
    auto& recorder = panel.AddComponent<DragRecorder>();
    MouseInput mouse(true);
    std::vector<std::string> phases;
    // Reads the phase the engine shows after its frame. Any touch count other than one gives
    // "none", which also keeps GetTouch(0) from being called without a touch.
    auto phase = [&] {
        static const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        const auto& input = Engine().input();
        phases.push_back(input.touchCount() == 1 ? kPhases[static_cast<int>(input.GetTouch(0).phase)] : "none");
    };

    // The move ahead of the press makes no event, as no finger is down yet, so the first phase is
    // Began.
    Frame(mouse, {Move({500, 360}), Down({500, 360})});
    phase();
    // Two moves in one frame are both delivered but show as a single Moved phase.
    Frame(mouse, {Move({530, 360}), Move({560, 360})});
    phase();
    // No events arrive here, yet the finger is still down, so the engine itself reports it as
    // Stationary.
    Frame(mouse, {});
    phase();
    Frame(mouse, {Move({620, 300})});
    phase();
    Frame(mouse, {Up({620, 300})});
    phase();
    // Ended lasts for one frame; the touch is gone in the next.
    Frame(mouse, {});
    phase();

    EXPECT_EQ(phases, (std::vector<std::string>{"Began", "Moved", "Stationary", "Moved", "Ended", "none"}));
    EXPECT_EQ(recorder.begins, 1);
    // A lower bound, since the test does not fix how many OnDrag calls the engine makes for these
    // moves.
    EXPECT_GE(recorder.drags, 2);
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_NEAR(recorder.last.x, 620.0f, 0.01f);
    // Window y 300 is 720 - 300 = 420 up the screen.
    EXPECT_NEAR(recorder.last.y, 420.0f, 0.01f) << "up the window is up the screen";
    EXPECT_FALSE(Engine().input().mousePresent()) << "a phone has no mouse";
}

TEST_F(MouseThroughEngineTest, ALockedCursorTurnsTheViewByItsMovementUpPositive) {
    MouseInput mouse(false);
    Frame(mouse, {Move({100, 100})});
    EXPECT_EQ(Text(Vector2(Engine().input().mousePosition().x, Engine().input().mousePosition().y)), "100,620");

    // The two movements add up to (20, -10) in engine terms, which at 0.1 a pixel gives axes of 2
    // and -1.
    Frame(mouse, {Locked({10, 5}), Locked({10, 5})});
    EXPECT_FLOAT_EQ(Engine().input().GetAxis("Mouse X"), 2.0f) << "0.1 a pixel, added up over the frame";
    EXPECT_FLOAT_EQ(Engine().input().GetAxis("Mouse Y"), -1.0f) << "the mouse went down the window";
    EXPECT_EQ(Text(Vector2(Engine().input().mousePosition().x, Engine().input().mousePosition().y)), "100,620")
        << "a locked cursor does not move";
    // Movement belongs to the frame it arrived in, so a frame without any brings the axis back to
    // zero.
    Frame(mouse, {});
    EXPECT_FLOAT_EQ(Engine().input().GetAxis("Mouse X"), 0.0f);
}

}  // namespace
