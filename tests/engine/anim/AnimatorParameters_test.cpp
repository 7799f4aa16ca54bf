/*
 * Covers an animator's named values and the builder that declares them: parameters, layer weights,
 * clip lengths, and the errors for a badly described controller. The animator tests use the
 * fixture's soldier controller and count warnings in the engine log, because a wrong name or index
 * is reported once and answered with a default instead of an exception. The builder tests need no
 * engine: faults in the finished description surface from Build, while calls made out of order
 * throw at the call itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace engine;

namespace {

// Precomputed ids must agree with names hashed at run time, across builds: CRC-32's check value.
static_assert(Animator::StringToHash("123456789") == static_cast<int>(0xCBF43926u));

using Type = AnimatorControllerParameterType;

class AnimatorParametersTest : public AnimTest {};

TEST_F(AnimatorParametersTest, TheTableListsEveryParameterWithTypeHashAndDefault) {
    Animator& a = MakeAnimator();
    struct Row {
        const char* name;
        Type type;
    };
    // Rows are compared by index, so they must stay in the order in which SoldierController
    // declares its parameters. A parameter added there needs a row at the same position here.
    const Row rows[] = {{"Aim", Type::Bool},    {"Crouch", Type::Bool},      {"Speed", Type::Float},
                        {"ReloadSpeed", Type::Float}, {"Weapon", Type::Int}, {"Shooting", Type::Trigger},
                        {"Hit", Type::Trigger}, {"isBarrel", Type::Trigger}};
    // An assertion that stops the test, because the loop below is bounded by the animator's count
    // and would read past the array if the controller had more parameters than rows.
    ASSERT_EQ(a.parameterCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < a.parameterCount(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto& p = a.GetParameter(i);
        EXPECT_EQ(p.name, rows[i].name);
        EXPECT_EQ(p.type, rows[i].type);
        EXPECT_EQ(p.nameHash, Animator::StringToHash(rows[i].name));
        EXPECT_TRUE(a.HasParameter(rows[i].name));
        EXPECT_TRUE(a.HasParameter(p.nameHash));
    }
    EXPECT_FALSE(a.HasParameter("Corner"));
    EXPECT_FLOAT_EQ(a.GetFloat("ReloadSpeed"), 1.0f);
    EXPECT_EQ(a.GetInteger("Weapon"), 1);
    EXPECT_FALSE(a.GetBool("Aim"));
    // With eight parameters the valid indices are 0 to 7, so 8 is the first one out of range. A
    // bad index throws, unlike a bad name, which only warns.
    EXPECT_THROW(a.GetParameter(8), std::out_of_range);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorParametersTest, NameAndHashReachTheSameValue) {
    Animator& a = MakeAnimator();
    const int aim = Animator::StringToHash("Aim");
    const int speed = Animator::StringToHash("Speed");
    const int weapon = Animator::StringToHash("Weapon");
    const int hit = Animator::StringToHash("Hit");

    // Each value is written through one kind of key and read back through the other, so the test
    // fails if names and hashes ever lead to separate storage.
    a.SetBool(aim, true);
    a.SetFloat("Speed", 5.0f);
    a.SetInteger(weapon, 3);
    a.SetTrigger("Hit");
    EXPECT_TRUE(a.GetBool("Aim"));
    EXPECT_FLOAT_EQ(a.GetFloat(speed), 5.0f);
    EXPECT_EQ(a.GetInteger("Weapon"), 3);
    EXPECT_TRUE(a.GetBool(hit)) << "a trigger reads as a bool while it is set";
    // Resetting clears only the pending flag. The set count is kept apart from it, so a test can
    // still tell that the trigger was pulled after it has been reset or consumed.
    a.ResetTrigger(hit);
    EXPECT_FALSE(a.GetBool("Hit"));
    EXPECT_EQ(a.TriggerSetCount("Hit"), 1) << "the pull is remembered after the reset";
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorParametersTest, UnknownNamesAndTypeMismatchesWarnOncePerNameAndChangeNothing) {
    Animator& a = MakeAnimator();
    // Five faulty keys over three rounds make fifteen bad calls but must leave five warnings. Four
    // of the keys are names and one is a hash that matches no parameter, which the log can report
    // only as a number.
    for (int round = 0; round < 3; ++round) {
        a.SetBool("isBarrel", true);  // a trigger
        a.SetTrigger("Aim");          // a bool
        a.SetFloat("Weapon", 2.5f);   // an int
        EXPECT_FLOAT_EQ(a.GetFloat("Corner"), 0.0f);
        a.SetBool(12345, true);
    }
    EXPECT_FALSE(a.GetBool("isBarrel"));
    EXPECT_FALSE(a.GetBool("Aim"));
    EXPECT_EQ(a.GetInteger("Weapon"), 1);
    EXPECT_EQ(a.TriggerSetCount("isBarrel"), 0);

    EXPECT_TRUE(log_.Contains("Animator 'Soldier': parameter 'isBarrel' is of type Trigger, not Bool"));
    EXPECT_TRUE(log_.Contains("Animator 'Soldier': parameter 'Aim' is of type Bool, not Trigger"));
    EXPECT_TRUE(log_.Contains("Animator 'Soldier': parameter 'Weapon' is of type Int, not Float"));
    EXPECT_TRUE(log_.Contains("Animator 'Soldier': parameter 'Corner' does not exist"));
    EXPECT_TRUE(log_.Contains("Animator 'Soldier': parameter hash 12345 does not exist"));
    EXPECT_EQ(log_.Count(LogLevel::Warning), 5) << "one per name, however often it is asked";

    // This hash resolves to a known parameter, so the warning is recorded under its name, and that
    // name has already been reported.
    a.SetBool(Animator::StringToHash("isBarrel"), true);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 5) << "a mismatch by hash counts under the same name";
}

TEST_F(AnimatorParametersTest, AnAnimatorWithoutAControllerWarnsOnceAndAnswersDefaults) {
    auto& go = GameObject::Create("Bare");
    Animator& a = go.AddComponent<Animator>();
    // From here on the setters, the getters and three frames of updating all meet the missing
    // controller, and together they may log only one warning.
    a.SetBool("Aim", true);
    a.SetLayerWeight(0, 1.0f);
    EXPECT_FALSE(a.GetBool("Aim"));
    EXPECT_EQ(a.GetLayerIndex("Shooting"), -1);
    EXPECT_FALSE(a.HasParameter("Aim"));
    Frames(3);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
}

TEST_F(AnimatorParametersTest, LayerWeightsByNameAreClampedAndBadIndicesWarnOnce) {
    Animator& a = MakeAnimator();
    ASSERT_EQ(a.layerCount(), 3);
    const int shooting = a.GetLayerIndex("Shooting");
    const int upper = a.GetLayerIndex("Upper");
    EXPECT_EQ(shooting, 1);
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(a.GetLayerIndex("shooting"), -1) << "names are exact";
    EXPECT_EQ(a.GetLayerName(upper), "Upper");
    EXPECT_FLOAT_EQ(a.GetLayerWeight(shooting), 1.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(upper), 0.0f);

    // The weights start from the values given to the controller's layers, 1 and 0, and are then
    // changed on this animator. Values outside 0 to 1 are clamped silently: 1.7 becomes 1 and -0.5
    // becomes 0.
    a.SetLayerWeight(shooting, 0.0f);
    a.SetLayerWeight(upper, 1.7f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(shooting), 0.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(upper), 1.0f);
    a.SetLayerWeight(upper, -0.5f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(upper), 0.0f);

    // The write and the read below use the same bad index and share one warning. The failed name
    // lookup after them adds no warning of its own; its result of -1 does, once it is used as an
    // index.
    a.SetLayerWeight(5, 0.5f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(5), 0.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(a.GetLayerIndex("Missing")), 0.0f);
    EXPECT_TRUE(log_.Contains("Animator 'Soldier': layer index 5 is out of range (3 layers)"));
    EXPECT_EQ(log_.Count(LogLevel::Warning), 2) << "index 5 and index -1, once each";
}

TEST_F(AnimatorParametersTest, DampedFloatEasesTowardTheValueWithoutOvershoot) {
    Animator& a = MakeAnimator();
    float last = 0.0f;
    // Elapsed time is passed in with each call, so no frame has to run. 120 steps of 1/60 s make 2
    // s, twenty times the damp time of 0.1 s, which is long enough to settle within the tolerance.
    for (int i = 0; i < 120; ++i) {
        a.SetFloat("Speed", 1.0f, 0.1f, 1.0f / 60.0f);
        const float now = a.GetFloat("Speed");
        // Each step starts from the value the previous one stored, so the sequence may never fall
        // back and may never pass the target.
        EXPECT_GE(now, last);
        EXPECT_LE(now, 1.0f);
        last = now;
    }
    EXPECT_NEAR(last, 1.0f, 1e-3f);
    a.SetFloat("Speed", 0.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.0f) << "the plain set is immediate";
}

TEST_F(AnimatorParametersTest, ClipLengthsByNameAndUnknownClipsWarn) {
    Animator& a = MakeAnimator();
    // This clip is registered on the controller without any state. The next lookup finds a length
    // that was given only through a state of that name.
    EXPECT_FLOAT_EQ(a.GetClipLength("reloadRifle"), 2.1f);
    EXPECT_FLOAT_EQ(a.GetClipLength("Shoot"), 0.5f) << "a state's clip";
    EXPECT_FLOAT_EQ(a.GetClipLength("reloadPistol"), 0.0f);
    EXPECT_TRUE(log_.Contains("Animator 'Soldier': clip 'reloadPistol' does not exist"));
}

// One faulty description: the callback adds the fault to a builder that is otherwise valid, and
// the message is the text expected after the controller's name.
struct BadBuild {
    const char* name;
    std::function<void(AnimatorControllerBuilder&)> build;
    const char* message;
    friend void PrintTo(const BadBuild& c, std::ostream* os) { *os << c.name; }
};

class AnimatorControllerBuildTest : public ::testing::TestWithParam<BadBuild> {};

TEST_P(AnimatorControllerBuildTest, BuildNamesTheFault) {
    const BadBuild& c = GetParam();
    AnimatorControllerBuilder b("Faulty");
    // The cases rely on these three parameters: a condition on Aim is valid by itself, Speed is
    // there to be tested in the wrong way, and a second Aim is a duplicate even though its type
    // differs.
    b.Bool("Aim").Float("Speed").Trigger("Fire");
    // Runs outside the try block, so a fault that threw during the description would fail the
    // test. These faults must be accepted at first and reported by Build.
    c.build(b);
    try {
        b.Build();
        FAIL() << "built";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), std::string("AnimatorController 'Faulty': ") + c.message);
    }
}

// Transition starts from the state added last, which is why the wrong test is reported as going
// from Run to Idle. The duplicate states also have different lengths, 1 and 2, yet the expected
// message names the states and not a clip clash. The clip clash itself arises because a state's
// length is registered under its own name, where 2 already stands.
INSTANTIATE_TEST_SUITE_P(
    Faults, AnimatorControllerBuildTest,
    ::testing::Values(
        BadBuild{"UnknownDestination", [](auto& b) { b.State("Idle", 1).Transition("Run").WhenBool("Aim"); },
                 "transition from 'Idle' goes to unknown state 'Run'"},
        BadBuild{"UnknownParameter", [](auto& b) { b.State("Idle", 1).State("Run", 1).AnyStateTransition("Run").WhenBool("Sprint"); },
                 "transition from 'Any State' to 'Run' tests unknown parameter 'Sprint'"},
        BadBuild{"WrongTest", [](auto& b) { b.State("Idle", 1).State("Run", 1).Transition("Idle").WhenEquals("Speed", 1); },
                 "transition from 'Run' to 'Idle' cannot test Float parameter 'Speed' that way"},
        BadBuild{"NoConditionNoExit", [](auto& b) { b.State("Idle", 1).Transition("Idle"); },
                 "transition from 'Idle' to 'Idle' has neither a condition nor an exit time"},
        BadBuild{"ZeroLength", [](auto& b) { b.State("Idle", 0); }, "state 'Idle' needs a length above 0"},
        BadBuild{"EventPastEnd", [](auto& b) { b.State("Idle", 1).Event(1.5f, "Late"); },
                 "event 'Late' of state 'Idle' is outside 0..1"},
        BadBuild{"DuplicateState", [](auto& b) { b.State("Idle", 1).State("Idle", 2); },
                 "two states are named 'Idle' in layer 'Base Layer'"},
        BadBuild{"DuplicateLayer", [](auto& b) { b.Layer("Upper").Layer("Upper"); }, "two layers are named 'Upper'"},
        BadBuild{"DuplicateParameter", [](auto& b) { b.Int("Aim"); }, "two parameters are named 'Aim'"},
        BadBuild{"ClipLengthClash", [](auto& b) { b.Clip("Idle", 2).State("Idle", 1); },
                 "clip 'Idle' is given lengths 2 and 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorControllerBuilderTest, CallsOutOfPlaceThrowAtOnce) {
    AnimatorControllerBuilder b;
    // No state has been added yet, so there is nothing to attach an event to, and no transition
    // that could take an exit time.
    EXPECT_THROW(b.Event(0.5f, "Step"), std::logic_error);
    EXPECT_THROW(b.ExitTime(1.0f), std::logic_error);
    b.State("Idle", 1);
    EXPECT_THROW(b.WhenBool("Aim"), std::logic_error) << "no transition yet";
    // A default state can only be one that has already been added.
    EXPECT_THROW(b.DefaultState("Later"), std::logic_error);
}

}  // namespace
