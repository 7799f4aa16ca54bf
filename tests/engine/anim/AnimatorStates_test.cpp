/*
 * Runs the animator's state machine frame by frame and checks which state it is in and on which
 * frame each event is heard. Expected frames follow from a step of 1/60 s: a point at 0.5 s is
 * reached on frame 30. The cases build on each other in subject: looping and triggers, direct
 * play, playback speed, transition conditions, event delivery, and finally what survives switching
 * the object off and on. Handlers run inside the animator's update, so some of them throw or
 * change the state to test that path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class AnimatorStatesTest : public AnimTest {};

TEST_F(AnimatorStatesTest, ALoopingStateRaisesItsEventAtTheNormalisedTimeAndAtEachLoop) {
    Animator& a = MakeAnimator();
    // 150 frames are 2.5 s of a one-second loop. The event at 0.5 is passed at 0.5 s, 1.5 s and
    // 2.5 s, which are frames 30, 90 and 150.
    Frames(150);
    EXPECT_EQ(recorder_->FramesOf("Step"), (std::vector<int64_t>{30, 90, 150}));
    EXPECT_TRUE(InState(a, "Idle"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-4f) << "the integer part counts loops";
}

TEST_F(AnimatorStatesTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    Animator& a = MakeAnimator();
    a.SetTrigger("Shooting");
    // This frame is spent on the transition: Shoot is entered at time 0 but not yet played, so its
    // event at 0 is heard on frame 2.
    Frames(1);
    EXPECT_TRUE(InState(a, "Shoot"));
    EXPECT_FALSE(a.GetBool("Shooting")) << "consumed";
    EXPECT_EQ(a.TriggerSetCount("Shooting"), 1);

    // Shoot does not listen for it: the trigger waits until Idle is back, then fires it again.
    Frames(4);
    a.SetTrigger("Shooting");
    // Shoot was entered on frame 1 and lasts 0.5 s, or 30 frames, so it ends on frame 1 + 30 = 31.
    // The frames run so far are 1 + 4 + 26 = 31. The end event and the exit share that frame, but
    // the waiting trigger is not used until the next.
    Frames(26);  // frame 31: Shoot reaches its end and exits
    EXPECT_TRUE(InState(a, "Idle"));
    EXPECT_TRUE(a.GetBool("Shooting"));
    Frames(1);
    EXPECT_TRUE(InState(a, "Shoot"));
    EXPECT_FALSE(a.GetBool("Shooting"));
    // Shoot was entered for the second time on frame 32, so one more frame is needed before its
    // start event is heard on 33.
    Frames(1);
    EXPECT_EQ(recorder_->FramesOf("ShotStart"), (std::vector<int64_t>{2, 33}));
    EXPECT_EQ(recorder_->FramesOf("ShotEnd"), (std::vector<int64_t>{31}));
}

TEST_F(AnimatorStatesTest, PlayGoesToTheStateAtOnceAndTheInfoDescribesIt) {
    Animator& a = MakeAnimator();
    // No frame has run yet when the state is read back, so Play must take effect inside the call.
    // The state may be named with or without its layer.
    a.Play("Base Layer.Shoot");
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Shoot"));
    EXPECT_TRUE(info.IsName("Base Layer.Shoot"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Shoot"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
    // 15 frames are 0.25 s, half of the 0.5 s clip. As Play happened before the first frame, that
    // frame already plays the state; after a transition the start event comes one frame later.
    Frames(15);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_THAT(recorder_->FramesOf("ShotStart"), ElementsAre(1)) << "an event at 0 fires on the first frame played";

    // The arguments after the name are the layer and the normalised time to start from; when they
    // are left out, as above, the state starts at 0.
    a.Play("Idle", 0, 0.75f);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-6f);
    EXPECT_TRUE(a.HasState(0, Animator::StringToHash("Idle")));
    EXPECT_FALSE(a.HasState(1, Animator::StringToHash("Idle")));

    // An unknown state leaves the current one playing, and asking twice logs one warning.
    a.Play("Dance");
    a.Play("Dance");
    EXPECT_TRUE(InState(a, "Idle"));
    EXPECT_TRUE(log_.Contains("Animator 'Soldier': state 'Dance' could not be found"));
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(1).shortNameHash, 0) << "a layer without states";
}

// One playback setting, with the normalised time and the number of events expected after the given
// frames. Idle lasts 1 s, so its normalised time equals the seconds played.
struct SpeedCase {
    const char* name;
    float speed;
    float timeScale;
    AnimatorUpdateMode mode;
    int frames;
    float normalizedTime;
    int steps;  // "Step" events heard
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already brings in the test base class, so only the parameter interface is added
// here. Deriving from TestWithParam would bring in that base a second time.
class AnimatorSpeedTest : public AnimTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, PlaybackRunsOnScaledTimeTimesSpeed) {
    const SpeedCase& c = GetParam();
    Animator& a = MakeAnimator();
    a.SetSpeed(c.speed);
    a.SetUpdateMode(c.mode);
    Engine().time().SetTimeScale(c.timeScale);
    Frames(c.frames);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedTime, 1e-4f);
    EXPECT_EQ(static_cast<int>(recorder_->FramesOf("Step").size()), c.steps);
}

constexpr auto kNormal = AnimatorUpdateMode::Normal;
// The expected time is frames / 60 * speed * time scale, as in 45 / 60 * 2 = 1.5, which passes the
// event at 0.5 and again at 1.5. In the half-speed row, 60 frames end exactly on 0.5, and reaching
// the event is enough to raise it. A negative speed holds the state and does not play it
// backwards. Unscaled mode leaves the time scale out of the product.
INSTANTIATE_TEST_SUITE_P(
    Speeds, AnimatorSpeedTest,
    ::testing::Values(SpeedCase{"One", 1.0f, 1.0f, kNormal, 45, 0.75f, 1},
                      SpeedCase{"Double", 2.0f, 1.0f, kNormal, 45, 1.5f, 2},
                      SpeedCase{"Half", 0.5f, 1.0f, kNormal, 60, 0.5f, 1},
                      SpeedCase{"HalfTimeScaleDoubleSpeed", 2.0f, 0.5f, kNormal, 45, 0.75f, 1},
                      SpeedCase{"ZeroHolds", 0.0f, 1.0f, kNormal, 120, 0.0f, 0},
                      SpeedCase{"NegativeHolds", -1.0f, 1.0f, kNormal, 120, 0.0f, 0},
                      SpeedCase{"PauseHolds", 1.0f, 0.0f, kNormal, 120, 0.0f, 0},
                      SpeedCase{"UnscaledIgnoresPause", 1.0f, 0.0f, AnimatorUpdateMode::UnscaledTime, 45, 0.75f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorStatesTest, SpeedZeroHoldsTheWholeMachineUntilItRuns) {
    Animator& a = MakeAnimator();
    Frames(10);
    a.SetSpeed(0.0f);
    // Pulled while the machine is held: the trigger must be stored now and used on the first frame
    // after the speed is restored. The ten frames before the hold stop short of the first event at
    // frame 30, so nothing may have been heard.
    a.SetTrigger("Shooting");
    Frames(120);
    EXPECT_TRUE(InState(a, "Idle"));
    EXPECT_TRUE(a.GetBool("Shooting")) << "no transition runs while held";
    EXPECT_TRUE(recorder_->heard.empty());
    a.SetSpeed(1.0f);
    Frames(1);
    EXPECT_TRUE(InState(a, "Shoot"));
}

// Idle tries, in order: Run (Speed > 0.5), Back (Speed < -0.5), Crouch (Crouch), Pistol (Weapon == 1),
// Armed (Weapon != 0 and Aim), Grenade (Throw), Tired (exit time 3, after three loops).
std::shared_ptr<const AnimatorController> ConditionController() {
    AnimatorControllerBuilder b("Conditions");
    b.Float("Speed").Bool("Crouch").Bool("Aim").Int("Weapon").Trigger("Throw");
    b.State("Idle", 1.0f, true);
    // These transitions name states that are added only further down. That is allowed because
    // destinations are looked up in Build.
    b.Transition("Run").WhenGreater("Speed", 0.5f);
    b.Transition("Back").WhenLess("Speed", -0.5f);
    b.Transition("Crouch").WhenBool("Crouch");
    b.Transition("Pistol").WhenEquals("Weapon", 1);
    b.Transition("Armed").WhenNotEqual("Weapon", 0).WhenBool("Aim");
    b.Transition("Grenade").WhenTrigger("Throw");
    b.Transition("Tired").ExitTime(3.0f);
    // Added after Idle's transitions are complete, since each State call makes the new state the
    // one that later transitions start from. None of these has a way out, so the state reached
    // stays current however many frames follow.
    for (const char* s : {"Run", "Back", "Crouch", "Pistol", "Armed", "Grenade", "Tired"}) b.State(s, 1.0f, true);
    return b.Build();
}

// A setup step, the frames to run after it, and the state the machine must then be in.
struct ConditionCase {
    const char* name;
    std::function<void(Animator&)> set;
    int frames;
    const char* state;
    friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }
};

class AnimatorConditionTest : public AnimTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TheFirstTransitionWhoseConditionsAllHoldIsTaken) {
    const ConditionCase& c = GetParam();
    Animator& a = MakeAnimator(ConditionController(), "Tester");
    // The values are set before the first frame, so a transition that matches is taken on frame 1.
    c.set(a);
    Frames(c.frames);
    EXPECT_TRUE(InState(a, c.state)) << "in " << a.GetCurrentAnimatorStateInfo(0).shortNameHash;
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

// Weapon 2 is used for the two-condition rows because 1 would match the earlier Pistol transition.
// In the row where two transitions match, Crouch is set first but Run is declared first, and
// declaration order decides. Exit time 3 counts loops of 1 s, so it is reached on frame 180; at
// frame 179 the time is about 2.98.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"NothingSet", [](Animator&) {}, 10, "Idle"},
        ConditionCase{"FloatGreater", [](Animator& a) { a.SetFloat("Speed", 0.6f); }, 1, "Run"},
        ConditionCase{"FloatAtThresholdIsNotGreater", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, 10, "Idle"},
        ConditionCase{"FloatLess", [](Animator& a) { a.SetFloat("Speed", -1.0f); }, 1, "Back"},
        ConditionCase{"BoolEquals", [](Animator& a) { a.SetBool("Crouch", true); }, 1, "Crouch"},
        ConditionCase{"IntEquals", [](Animator& a) { a.SetInteger("Weapon", 1); }, 1, "Pistol"},
        ConditionCase{"OneOfTwoConditions", [](Animator& a) { a.SetInteger("Weapon", 2); }, 10, "Idle"},
        ConditionCase{"BothConditions", [](Animator& a) { a.SetInteger("Weapon", 2); a.SetBool("Aim", true); }, 1, "Armed"},
        ConditionCase{"Trigger", [](Animator& a) { a.SetTrigger("Throw"); }, 1, "Grenade"},
        ConditionCase{"EarlierTransitionWins", [](Animator& a) { a.SetBool("Crouch", true); a.SetFloat("Speed", 1.0f); }, 1, "Run"},
        ConditionCase{"ExitTimeNotYet", [](Animator&) {}, 179, "Idle"},
        ConditionCase{"ExitTimeReached", [](Animator&) {}, 180, "Tired"}),
    [](const auto& info) { return std::string(info.param.name); });

// Listens on the animator's object; a throwing one, a switched-off one and one elsewhere.
class Thrower : public Component, public AnimationEventReceiver {
public:
    Thrower() {
        OnAnimationEvent("Step", [] { throw std::runtime_error("boom"); });
    }
};

// The thrower is added before the other receivers, so an exception that escaped its handler would
// keep the event from reaching them. The recorder on the child object listens for the same event,
// to show that delivery does not go down the hierarchy.
TEST_F(AnimatorStatesTest, EachReceiverOfAnEventIsItsOwnDispatchBoundary) {
    auto& go = GameObject::Create("Soldier");
    go.AddComponent<Thrower>();
    auto& off = go.AddComponent<EventRecorder>();
    off.Listen("Step");
    off.SetEnabled(false);
    auto& after = go.AddComponent<EventRecorder>();
    after.Listen("Step");
    auto& child = GameObject::Create("Hand", &go.transform()).AddComponent<EventRecorder>();
    child.Listen("Step");
    go.AddComponent<Animator>().SetController(SoldierController());

    Frames(30);
    EXPECT_TRUE(log_.Contains("Unhandled exception in the animation event 'Step': std::runtime_error: boom"));
    EXPECT_THAT(after.FramesOf("Step"), ElementsAre(30)) << "the one after the thrower still hears it";
    EXPECT_THAT(off.FramesOf("Step"), ElementsAre(30)) << "sent to the object: switched-off components hear it too";
    EXPECT_TRUE(child.heard.empty()) << "only the animator's own object";
}

TEST_F(AnimatorStatesTest, AnEventNobodyHandlesWarnsOnce) {
    auto& go = GameObject::Create("Dummy");
    go.AddComponent<Animator>().SetController(SoldierController());
    // Long enough for the event to be raised three times, on frames 30, 90 and 150, so that
    // repeated warnings would show up in the count.
    Frames(150);
    EXPECT_TRUE(log_.Contains("Animator 'Dummy': animation event 'Step' has no receiver"));
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
}

// Switches the animator to another state from inside an event handler, and counts both of the
// events it listens for.
class Releaser : public Component, public AnimationEventReceiver {
public:
    Releaser() {
        OnAnimationEvent("Release", [this] {
            ++released;
            GetComponent<Animator>()->Play("Idle");
        });
        OnAnimationEvent("Tail", [this] { ++tails; });
    }
    int released = 0;
    int tails = 0;
};

TEST_F(AnimatorStatesTest, AHandlerThatChangesStateStopsTheOldStatesRemainingEvents) {
    // Throw is added first and no default is named, so the machine starts there. Both of its
    // events lie at 0.5 and are raised in the order they were added, so Release runs before Tail.
    auto controller = AnimatorControllerBuilder("Grenadier")
                          .State("Throw", 1.0f)
                          .Event(0.5f, "Release")
                          .Event(0.5f, "Tail")
                          .State("Idle", 1.0f, true)
                          .Event(0.5f, "Step")
                          .Build();
    auto& go = GameObject::Create("Grenadier");
    auto& releaser = go.AddComponent<Releaser>();
    auto& recorder = go.AddComponent<EventRecorder>();
    recorder.Listen("Step");
    auto& a = go.AddComponent<Animator>();
    a.SetController(controller);
    // Release is heard on frame 30 and plays Idle, so Tail is dropped because its state has been
    // left. Idle's first played frame is 31, and its own event at 0.5 s follows 30 frames after
    // the switch, on frame 60.
    Frames(60);
    EXPECT_EQ(releaser.released, 1);
    EXPECT_EQ(releaser.tails, 0);
    EXPECT_THAT(recorder.FramesOf("Step"), ElementsAre(60)) << "Idle starts from 0 on the frame after the Play";
}

TEST_F(AnimatorStatesTest, ReactivationResetsParametersWeightsAndStatesUnlessAskedToKeepThem) {
    // Each pass makes its own soldier and gives it the same changes; only the keep setting
    // differs, so it alone decides the expected values.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "reset");
        Animator& a = MakeAnimator();
        a.SetKeepAnimatorStateOnDisable(keep);
        Frames(10);
        // Each value set here differs from the controller's default, such as 2 against 1 for
        // ReloadSpeed and 3 against 1 for Weapon. Otherwise a reset and a kept value would read
        // the same.
        a.SetBool("Crouch", true);
        a.SetFloat("ReloadSpeed", 2.0f);
        a.SetInteger("Weapon", 3);
        a.SetTrigger("Hit");
        a.SetLayerWeight(a.GetLayerIndex("Shooting"), 0.0f);
        a.Play("Shoot");
        a.SetSpeed(0.5f);

        // No frame runs between switching off and on, or before the checks, so the reset has to
        // happen within these calls.
        a.gameObject().SetActive(false);
        a.gameObject().SetActive(true);

        EXPECT_EQ(a.GetBool("Crouch"), keep);
        EXPECT_FLOAT_EQ(a.GetFloat("ReloadSpeed"), keep ? 2.0f : 1.0f);
        EXPECT_EQ(a.GetInteger("Weapon"), keep ? 3 : 1);
        EXPECT_EQ(a.GetBool("Hit"), keep);
        EXPECT_FLOAT_EQ(a.GetLayerWeight(1), keep ? 0.0f : 1.0f);
        EXPECT_TRUE(InState(a, keep ? "Shoot" : "Idle"));
        EXPECT_FLOAT_EQ(a.speed(), 0.5f) << "speed is a setting of the component, not state";
    }
}

TEST_F(AnimatorStatesTest, TheFirstActivationKeepsWhatTheBuilderWrote) {
    // The callback writes to the animator while the object is still being built, before its first
    // activation. If that activation reset the animator like a later one, Aim would read false and
    // the Upper layer would be back at weight 0.
    const Prefab prefab{"Soldier", [](GameObject& root) {
                            auto& a = root.AddComponent<Animator>();
                            a.SetController(SoldierController());
                            a.SetBool("Aim", true);
                            a.SetLayerWeight(2, 1.0f);
                        }};
    GameObject& go = Instantiate(prefab);
    const Animator& a = *go.GetComponent<Animator>();
    EXPECT_TRUE(a.GetBool("Aim"));
    EXPECT_FLOAT_EQ(a.GetLayerWeight(2), 1.0f);
}

}  // namespace
