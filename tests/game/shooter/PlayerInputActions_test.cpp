/*
 * Feeds scripted device events into the player's input actions and compares what they report with
 * exact expectations. script_ schedules presses, drags and scrolls by frame number, RunTo steps
 * the engine to a frame, and journal_ writes a line such as "2 first.Fire started 1" for each
 * phase of a watched action: frame, name, phase, value. Actions stay silent until they are
 * enabled, so a test has to watch an action and enable it to hear anything. The last test swaps
 * the journal for receivers that log through the callback interface.
 */
#include "game/shooter/PlayerInputActions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/engine/input/InputTestSupport.h"

using engine::InputActionType;
using engine::InputControlType;
using engine::TouchPhase;
using engine::Vector2;
using Lines = std::vector<std::string>;

namespace {

class PlayerInputActionsTest : public inputtest::InputTest {};

TEST_F(PlayerInputActionsTest, TheMapPlayerHasTheNineActionsWithTheirBindingsInOrder) {
    PlayerInputActions input;
    EXPECT_EQ(input.asset().name(), "PlayerInputActions");
    ASSERT_EQ(input.asset().maps().size(), 1u);
    EXPECT_TRUE(input.controlSchemes().empty());
    auto player = input.Player();
    EXPECT_EQ(&player.Get(), input.asset().FindActionMap("Player"));

    struct Row {
        engine::InputAction& action;
        const char* name;
        InputActionType type;
        InputControlType expects;
        // True for the two Value actions and false for the buttons, which decides whether an input
        // already held on enabling is reported.
        bool initialStateCheck;
        std::vector<std::string> paths;
    };
    const InputActionType B = InputActionType::Button, V = InputActionType::Value;
    const InputControlType Button = InputControlType::Button, Vec = InputControlType::Vector2;
    const Row rows[] = {
        {player.Fire(), "Fire", B, Button, false, {"<Mouse>/leftButton"}},
        {player.Reload(), "Reload", B, Button, false, {"<Keyboard>/r"}},
        {player.AimGrenade(), "AimGrenade", B, Button, false, {"<Keyboard>/g"}},
        {player.MedKit(), "MedKit", B, Button, false, {"<Keyboard>/f"}},
        {player.Escape(), "Escape", B, Button, false, {"<Keyboard>/escape"}},
        {player.Tab(), "Tab", B, Button, false, {"<Keyboard>/tab"}},
        {player.Scroll(), "Scroll", V, Vec, true, {"<Mouse>/scroll"}},
        {player.PointerDelta(), "PointerDelta", V, Vec, true, {"<Mouse>/delta", "<Touchscreen>/delta"}},
        {player.TouchContact(), "TouchContact", B, Button, false, {"<Touchscreen>/press"}},
    };
    const auto& actions = player.Get().actions();
    // Must stop on a mismatch, as the loop indexes rows by the position in actions.
    ASSERT_EQ(actions.size(), std::size(rows));
    std::vector<std::string> allPaths;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(actions[i].get(), &r.action) << "in the order of the table";
        EXPECT_EQ(r.action.name(), r.name);
        EXPECT_EQ(r.action.type(), r.type);
        EXPECT_EQ(r.action.expectedControlType(), r.expects);
        EXPECT_EQ(r.action.initialStateCheck(), r.initialStateCheck);
        EXPECT_FALSE(r.action.id().empty());
        std::vector<std::string> paths;
        for (const auto& b : r.action.bindings()) paths.push_back(b.path);
        EXPECT_EQ(paths, r.paths);
        EXPECT_EQ(input.FindAction(r.action.id()), &r.action);
        allPaths.insert(allPaths.end(), paths.begin(), paths.end());
    }
    // The asset's flat binding list has to equal the per-action lists joined in table order;
    // PointerDelta's two bindings make it 10 for nine actions.
    std::vector<std::string> assetOrder;
    for (const engine::InputBinding* b : input.bindings()) assetOrder.push_back(b->path);
    EXPECT_EQ(assetOrder, allPaths);
    EXPECT_EQ(assetOrder.size(), 10u);
}

TEST_F(PlayerInputActionsTest, LiveCopiesEachHearTheDevicesAndEndIndependently) {
    // Held by pointer so that it can be destroyed while second is still listening.
    auto first = std::make_unique<PlayerInputActions>();
    PlayerInputActions second;
    journal_.Watch(first->Player().Fire(), "first.Fire");
    journal_.Watch(second.Player().Fire(), "second.Fire");
    journal_.Watch(second.Player().Reload(), "second.Reload");
    first->Enable();
    second.Enable();
    EXPECT_TRUE(first->Player().enabled());
    script_->Press(2, "<Mouse>/leftButton").Release(3, "<Mouse>/leftButton");
    script_->Press(4, "<Mouse>/leftButton").Release(5, "<Mouse>/leftButton");
    // Down and up within one frame must still give all three phases.
    script_->Press(5, "<Keyboard>/r").Release(5, "<Keyboard>/r");

    RunTo(4);
    // Disposing cancels the held Fire at once, hence the cancel stamped 4 and not 5, when the
    // button is released. second keeps its own state and cancels at 5.
    first->Dispose();  // while its Fire is held
    EXPECT_FALSE(first->Player().enabled());
    EXPECT_THROW(first->Enable(), std::logic_error) << "a disposed copy stays off";
    RunTo(5);
    first.reset();
    RunTo(6);

    EXPECT_EQ(journal_.lines,
              (Lines{"2 first.Fire started 1", "2 first.Fire performed 1", "2 second.Fire started 1",
                     "2 second.Fire performed 1", "3 first.Fire canceled 0", "3 second.Fire canceled 0",
                     "4 first.Fire started 1", "4 first.Fire performed 1", "4 second.Fire started 1",
                     "4 second.Fire performed 1", "4 first.Fire canceled 0", "5 second.Fire canceled 0",
                     "5 second.Reload started 1", "5 second.Reload performed 1", "5 second.Reload canceled 0"}));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(PlayerInputActionsTest, OnAPhoneADragMovesPointerDeltaAndPressingTheScreenIsTouchContact) {
    PlayerInputActions input;
    auto player = input.Player();
    journal_.Watch(player.PointerDelta());
    journal_.Watch(player.TouchContact());
    journal_.Watch(player.Fire());
    input.Enable();
    // The move of (20,-10) is split into two steps, so frames 3 and 4 each carry (10,-5), and
    // frame 5 falls back to zero. The touch itself lasts from frame 2 to frame 4.
    script_->Drag(2, 0, {100, 100}, {120, 90}, 2);

    std::vector<Vector2> deltas;
    // Polls once per update next to the events: five samples for frames 1 to 5, matching what the
    // journal says.
    auto probe = Engine().scheduler().EveryUpdate().Subscribe(
        [&](const int64_t&) { deltas.push_back(player.PointerDelta().ReadValue<Vector2>()); });
    RunTo(5);
    probe->Dispose();

    EXPECT_EQ(journal_.lines,
              (Lines{"2 TouchContact started 1", "2 TouchContact performed 1", "3 PointerDelta started (10,-5)",
                     "3 PointerDelta performed (10,-5)", "4 PointerDelta performed (10,-5)",
                     "4 TouchContact canceled 0", "5 PointerDelta canceled (0,0)"}))
        << "a finger is no mouse button: Fire stays silent";
    EXPECT_EQ(deltas, (std::vector<Vector2>{{0, 0}, {0, 0}, {10, -5}, {10, -5}, {0, 0}}));
}

// On the first frame after enabling, the value actions pick up what is already there: (0,1) and
// (3,4) start and perform, then cancel in the same frame as the deltas return to zero. The mouse
// button, held since frame 2, is passed over, and its release at frame 4 gives no cancel because
// no press was reported.
TEST_F(PlayerInputActionsTest, ScrollAndPointerDeltaReportTheirValueWhenEnabledButtonsDoNot) {
    PlayerInputActions input;
    auto player = input.Player();
    journal_.Watch(player.Scroll());
    journal_.Watch(player.PointerDelta());
    journal_.Watch(player.Fire());
    script_->Scroll(2, {0, 1}).MouseDelta(2, {3, 4}).Press(2, "<Mouse>/leftButton").Release(4, "<Mouse>/leftButton");
    RunTo(2);
    player.Enable();  // between frames 2 and 3, with all three actuated
    RunTo(4);

    EXPECT_EQ(journal_.lines,
              (Lines{"3 Scroll started (0,1)", "3 Scroll performed (0,1)", "3 PointerDelta started (3,4)",
                     "3 PointerDelta performed (3,4)", "3 PointerDelta canceled (0,0)", "3 Scroll canceled (0,0)"}))
        << "the held button waits for its next press";
}

// Records which operation got which phase.
class Receiver : public PlayerInputActions::IPlayerActions {
public:
    // Several receivers may share one list, which then shows their calls in order; the list must
    // outlive them.
    explicit Receiver(std::string name, Lines& out) : name_(std::move(name)), out_(out) {}
    void OnFire(const engine::CallbackContext& c) override { Note("Fire", c); }
    void OnReload(const engine::CallbackContext& c) override { Note("Reload", c); }
    void OnAimGrenade(const engine::CallbackContext& c) override { Note("AimGrenade", c); }
    void OnMedKit(const engine::CallbackContext& c) override { Note("MedKit", c); }
    void OnEscape(const engine::CallbackContext& c) override { Note("Escape", c); }
    void OnTab(const engine::CallbackContext& c) override { Note("Tab", c); }
    void OnScroll(const engine::CallbackContext& c) override { Note("Scroll", c); }
    void OnPointerDelta(const engine::CallbackContext& c) override { Note("PointerDelta", c); }
    void OnTouchContact(const engine::CallbackContext& c) override { Note("TouchContact", c); }

private:
    // Keeps the receiver, operation and phase, as in "a.AimGrenade started"; the value is left
    // out.
    void Note(const char* op, const engine::CallbackContext& c) {
        out_.push_back(name_ + "." + op + " " + inputtest::PhaseName(c.phase));
    }
    std::string name_;
    Lines& out_;
};

TEST_F(PlayerInputActionsTest, CallbackReceiversAreAddedOnceAndRemovedAsAsked) {
    PlayerInputActions input;
    auto player = input.Player();
    Lines calls;
    Receiver a("a", calls), b("b", calls);
    // Taps the key in the frame about to run and returns a copy of the calls it caused. The script
    // works in absolute frame numbers, so the next one is read from the clock each time.
    auto tapG = [&] {
        calls.clear();
        const int64_t next = Engine().time().frameCount() + 1;
        script_->Press(next, "<Keyboard>/g").Release(next, "<Keyboard>/g");
        Frames(1);
        return calls;
    };
    input.Enable();
    const Lines aGets = {"a.AimGrenade started", "a.AimGrenade performed", "a.AimGrenade canceled"};
    const Lines bGets = {"b.AimGrenade started", "b.AimGrenade performed", "b.AimGrenade canceled"};

    player.AddCallbacks(&a);
    player.AddCallbacks(&a);
    player.AddCallbacks(nullptr);
    EXPECT_EQ(tapG(), aGets) << "a second registration is ignored";

    player.UnregisterCallbacks(&a);
    EXPECT_EQ(tapG(), Lines{});
    player.AddCallbacks(&a);
    EXPECT_EQ(tapG(), Lines{}) << "unregistered receivers stay registered, so adding again is ignored";

    // Removing, unlike unregistering, also forgets the receiver, so the next add takes effect
    // again.
    player.RemoveCallbacks(&a);
    player.AddCallbacks(&a);
    EXPECT_EQ(tapG(), aGets);

    // Replaces whoever was registered: a falls silent without being removed by hand.
    player.SetCallbacks(&b);
    EXPECT_EQ(tapG(), bGets);

    calls.clear();
    // Driven from code with no key involved, so performed arrives alone, without started or
    // canceled.
    player.Escape().Perform(1.0f);
    EXPECT_EQ(calls, Lines{"b.Escape performed"});
}

}  // namespace
