/*
 * Checks how mouse and touch input turn two follow points, and what limits, holds or kicks that
 * turn. A test connects the component to shared values and signals through Init, scripts input for
 * coming frames, steps the engine and reads the target angles and the rotations of both points.
 * Sensitivity and zoom scale the input, while the waypoint, pause and result signals decide
 * whether it counts. Input has to be queued for a frame before that frame runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/core/ReactiveEvent.h"
#include "game/shooter/FollowTarget.h"
#include "game/ui/GUIManager.h"
#include "game/ui/SavedSettings.h"
#include "tests/engine/math/MathAssertions.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// A power of two, so the frame time is exact in binary and the worked angles stay round: 40
// degrees per second is 0.625 per frame.
constexpr double kDt = 1.0 / 64.0;
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
// Mouse look: 10 (speed) x 1/64 s x 0.64 = 0.1 degree per pixel.
constexpr float kDesktopSensitivity = 0.64f;
// Follows from the sensitivity, the frame time and the speed above. If one of them changes, the
// expected mouse angles have to change too.
constexpr float kDegreesPerPixel = 0.1f;
const Vector2 kScreenMiddle{kWidth / 2.0f, kHeight / 2.0f};

// Limits in degrees, in the order SetBorder takes them. Top is the largest pitch and bottom the
// smallest: {10, -5, -20, 30} keeps the pitch within -5 to 10 and the yaw within -20 to 30.
struct Border {
    float top, bottom, left, right;
};

// The level camera with the follow camera, its two follow points, the shared events and the level's
// at-point (true: the player stands at a waypoint) and shot signals; input comes from a script.
class FollowTargetTest : public EngineTest {
protected:
    FollowTargetTest() { Build(); }
    // Ends the engine while the events, signals and input script below still exist; as members of
    // this class they would otherwise be released before the base's engine.
    ~FollowTargetTest() override { engine_.reset(); }

    void Rebuild(bool phone = false) {
        // The old engine is destroyed before the new one is made, so the two do not overlap. Build
        // then replaces the pointers into the old scene, which are dangling until it has run.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        Build(phone);
    }

    void Build(bool phone = false) {
        Engine().screen().SetResolution(kWidth, kHeight);
        Engine().device().isMobilePlatform = phone;
        // New events and signals for each scene, so no value or subscription carries over from an
        // earlier case.
        events_ = GUIManager::Events::Create();
        events_.sensivity->SetValue(kDesktopSensitivity);
        atPoint_ = std::make_shared<ReactiveEvent<bool>>(true);
        onShot_ = std::make_shared<ReactiveEvent<>>();
        script_ = std::make_shared<engine::ScriptedInputSource>();
        Engine().input().AddSource(script_);
        auto& camera = GameObject::Create("Main Camera");
        follow_ = &camera.AddComponent<FollowTarget>();
        left_ = &GameObject::Create("PlayerFollowPoint").transform();
        right_ = &GameObject::Create("CrosshairFollowPoint").transform();
    }

    // The right point goes before the left. Both have the same type, so swapping them would still
    // compile.
    void Init(bool sniper = false) { follow_->Init(right_, left_, events_, atPoint_, onShot_, sniper); }
    void Run(int frames) { Frames(frames, kDt); }
    // The number of the frame that the next Run will process. It stays the same until then, so
    // several inputs can be queued at offsets from it.
    int64_t Next() { return Engine().time().frameCount() + 1; }

    // One frame with this much mouse movement.
    void MouseFrame(Vector2 delta) {
        script_->MouseDelta(Next(), delta);
        Run(1);
    }

    void ExpectLook(float pitch, float yaw, float tolerance) {
        EXPECT_NEAR(follow_->targetPitch(), pitch, tolerance);
        EXPECT_NEAR(follow_->targetYaw(), yaw, tolerance);
        const auto expected = engine::Quaternion::Euler(pitch, yaw, 0);
        // Errors in pitch and yaw can add up in the combined rotation, hence twice the tolerance.
        // The floor of 0.001 degrees leaves room for rounding where the tolerance is 0 or 0.0001.
        const float degrees = std::max(1e-3f, 2 * tolerance);
        EXPECT_SAME_ROTATION(left_->localRotation(), expected, degrees);
        EXPECT_SAME_ROTATION(right_->localRotation(), expected, degrees);
    }

    GUIManager::Events events_;
    std::shared_ptr<ReactiveEvent<bool>> atPoint_;
    std::shared_ptr<ReactiveEvent<>> onShot_;
    std::shared_ptr<engine::ScriptedInputSource> script_;
    FollowTarget* follow_ = nullptr;
    engine::Transform* left_ = nullptr;
    engine::Transform* right_ = nullptr;
};

TEST_F(FollowTargetTest, MouseLookFollowsTheSensitivityWithinTheLimitsAndSlowsWhenZoomedIn) {
    struct Case {
        const char* name;
        float sensitivity;  // the shared value
        Vector2 delta;      // pixels in one frame
        float zoom;
        std::optional<Border> border;
        float pitch, yaw;
    };
    // In the first row 100 pixels x 0.1 give 10 degrees of yaw, and 50 x 0.1 give 5 of pitch,
    // which is subtracted. A move of 1000 pixels asks for 100 degrees and stops at the limit. In
    // the row with half the sensitivity and zoom 0.6 both halvings apply, so 10 degrees become
    // 2.5.
    const std::vector<Case> cases{
        {"right and up", kDesktopSensitivity, {100, 50}, 0, {}, -5, 10},
        {"left and down", kDesktopSensitivity, {-40, -30}, 0, {}, 3, -4},
        {"past the top limit", kDesktopSensitivity, {0, -1000}, 0, {}, 70, 0},
        {"past the bottom limit", kDesktopSensitivity, {0, 1000}, 0, {}, -40, 0},
        {"past the right limit", kDesktopSensitivity, {1000, 0}, 0, {}, 0, 50},
        {"past the left limit", kDesktopSensitivity, {-1000, 0}, 0, {}, 0, -50},
        {"zoom 0.6 halves it", kDesktopSensitivity, {100, 50}, 0.6f, {}, -2.5f, 5},
        {"full zoom leaves a tenth", kDesktopSensitivity, {100, 50}, 1.0f, {}, -0.5f, 1},
        {"a waypoint's limits", kDesktopSensitivity, {1000, -1000}, 0, Border{10, -5, -20, 30}, 10, 30},
        {"a waypoint's other limits", kDesktopSensitivity, {-1000, 1000}, 0, Border{10, -5, -20, 30}, -5, -20},
        {"double sensitivity", 2 * kDesktopSensitivity, {100, 50}, 0, {}, -10, 20},
        {"half sensitivity, zoom 0.6", kDesktopSensitivity / 2, {100, 50}, 0.6f, {}, -1.25f, 2.5f},
        {"no sensitivity", 0, {100, 50}, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The angles build up from frame to frame, so each case needs a new camera to start from
        // zero.
        Rebuild();
        events_.sensivity->SetValue(c.sensitivity);
        events_.zoomLevel->SetValue(c.zoom);
        Init();
        if (c.border) follow_->SetBorder(c.border->top, c.border->bottom, c.border->left, c.border->right);
        MouseFrame(c.delta);
        ExpectLook(c.pitch, c.yaw, 1e-4f);
        Run(3);  // no movement, no change
        ExpectLook(c.pitch, c.yaw, 1e-4f);
    }
}

TEST_F(FollowTargetTest, TheFirstLevelLooksWithTheSavedSensitivity) {
    struct Case {
        const char* name;
        std::optional<float> saved;
        float expected;
    };
    const Case cases[] = {
        {"saved", 1.25f, 1.25f},
        {"nothing saved", std::nullopt, kDefaultLookSensitivity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        // Written after Rebuild, because the prefs are reached through the engine and that one was
        // just replaced. The case with nothing saved counts on the new engine's prefs holding no
        // value.
        if (c.saved) Engine().prefs().SetFloat(FollowTarget::SENSITIVITY_KEY, *c.saved);
        // The services start: fresh shared values, then the saved settings pushed into them.
        events_ = GUIManager::Events::Create();
        ApplySavedSettings(events_, Engine().prefs());
        Init();
        EXPECT_FLOAT_EQ(follow_->rotationSensitivity(), c.expected);
        EXPECT_FLOAT_EQ(events_.sensivity->Value(), c.expected);
    }
}

TEST_F(FollowTargetTest, MouseLookScalesWithTheFrameTime) {
    Init();
    Run(5);
    ExpectLook(0, 0, 0);
    script_->MouseDelta(Next(), {100, 0});
    // One frame of twice the length doubles the turn for the same pixels: 2 x 100 x 0.1 = 20
    // degrees.
    Frames(1, 2 * kDt);
    ExpectLook(0, 2 * 100 * kDegreesPerPixel, 1e-4f);
}

TEST_F(FollowTargetTest, TouchLookRunsAtAFifthOfItsSpeedWhenZoomedIn) {
    // A drag of (320, -160) pixels on a 1600-pixel screen: yaw 0.2 and pitch 0.1 of the factor
    // 0.5 (sensitivity) x 200 (phone speed) x zoom factor, reached by smooth damping.
    struct Case {
        float zoom;
        float zoomFactor;
    };
    // These factors lie on a line from 1 at zoom 0 to 0.2 at zoom 1, so 0.5 gives 1 - 0.8 x 0.5 =
    // 0.6. Zooms of 2 and -1 count as the nearer end.
    for (const Case& c : {Case{0, 1}, Case{0.5f, 0.6f}, Case{1, 0.2f}, Case{2, 0.2f}, Case{-1, 1}}) {
        SCOPED_TRACE(c.zoom);
        Rebuild(/*phone=*/true);
        events_.sensivity->SetValue(0.5f);
        events_.zoomLevel->SetValue(c.zoom);
        Init();
        // Both distances are shares of the width: 320 / 1600 = 0.2 and 160 / 1600 = 0.1. Times 0.5
        // x 200 = 100 they make 20 and 10 degrees.
        const float pitchGoal = 10 * c.zoomFactor, yawGoal = 20 * c.zoomFactor;
        script_->Touch(Next(), 0, TouchPhase::Began, kScreenMiddle);
        Run(1);  // the first touch frame after reaching the waypoint does not move
        ExpectLook(0, 0, 0);
        script_->Touch(Next(), 0, TouchPhase::Moved, kScreenMiddle + Vector2{320, -160});
        // Leaves the moving frame's line as the only one, which the size check below relies on.
        log_.Clear();
        Run(1);

        // Repeats the camera's damping from rest for one frame. Each axis needs a velocity of its
        // own, because SmoothDamp updates the one it is given.
        float pitchVelocity = 0, yawVelocity = 0;
        const float inf = std::numeric_limits<float>::infinity();
        const float pitch = engine::Mathf::SmoothDamp(0, pitchGoal, pitchVelocity, 0.1f, inf, float(kDt));
        const float yaw = engine::Mathf::SmoothDamp(0, yawGoal, yawVelocity, 0.1f, inf, float(kDt));
        ExpectLook(pitch, yaw, 1e-4f);
        EXPECT_GT(pitch, 0.0f);
        ASSERT_EQ(log_.lines().size(), 1u);
        if (c.zoom == 0) {
            // The log shows the goal and not the damped angle, so the full 10 and 20 appear after
            // a single frame.
            EXPECT_EQ(log_.lines()[0].text, "targetPitch: 10, targetYaw: 20");
        }
    }
}

TEST_F(FollowTargetTest, ADenserScreenTurnsFurtherForTheSamePixels) {
    // The drag is a share of the screen's width in 160-dpi units: at 320 dpi the same 320 pixels are
    // twice the share; an unreported density counts as 160.
    for (const auto& [dpi, text] : {std::pair{0.0f, "targetPitch: 10, targetYaw: 20"},
                                    std::pair{320.0f, "targetPitch: 20, targetYaw: 40"}}) {
        SCOPED_TRACE(dpi);
        Rebuild(/*phone=*/true);
        // Set after Rebuild, since the screen belongs to the engine that was just made.
        Engine().screen().SetDpi(dpi);
        events_.sensivity->SetValue(0.5f);
        Init();
        script_->Touch(Next(), 0, TouchPhase::Began, kScreenMiddle);
        Run(1);
        script_->Touch(Next(), 0, TouchPhase::Moved, kScreenMiddle + Vector2{320, -160});
        log_.Clear();
        Run(1);
        ASSERT_EQ(log_.lines().size(), 1u);
        // Comparing the logged goal keeps the damping out of it. At 320 dpi the yaw share is 0.4
        // instead of 0.2, and 0.4 x 100 = 40.
        EXPECT_EQ(log_.lines()[0].text, text);
    }
}

TEST_F(FollowTargetTest, ALongDragSettlesAtTheLimitsWithoutPassingThem) {
    struct Case {
        const char* name;
        Vector2 drag;
        float pitch, yaw;
    };
    for (const Case& c : {Case{"up and right", {12000, -12000}, 70, 50}, Case{"down and left", {-12000, 12000}, -40, -50}}) {
        SCOPED_TRACE(c.name);
        Rebuild(/*phone=*/true);
        Init();
        // The drag covers 12000 / 1600 = 7.5 screen widths in 64 frames, far more than the limits
        // allow.
        script_->Drag(Next(), 0, kScreenMiddle, kScreenMiddle + c.drag, 64);
        // Checked after each frame, because damping that overshot a limit could be back within it
        // by the end.
        for (int i = 0; i < 64; ++i) {
            Run(1);
            ASSERT_LE(follow_->targetPitch(), 70.0f);
            ASSERT_GE(follow_->targetPitch(), -40.0f);
            ASSERT_LE(std::abs(follow_->targetYaw()), 50.0f);
        }
        // The damping comes ever closer to the limit without having to land on it, hence the wide
        // tolerance.
        ExpectLook(c.pitch, c.yaw, 0.05f);
    }
}

TEST_F(FollowTargetTest, TheLookIsHeldWhileRunningAndSkipsTheFirstTouchFrameAtTheNextWaypoint) {
    Rebuild(/*phone=*/true);
    Init();
    atPoint_->Notify(false);
    script_->Touch(Next(), 0, TouchPhase::Began, kScreenMiddle);
    // The offsets 1 to 3 put the moves in the frames after the one where the touch begins; Run(4)
    // then plays all four.
    for (int i = 1; i <= 3; ++i) script_->Touch(Next() + i, 0, TouchPhase::Moved, kScreenMiddle + Vector2{100.0f * i, 0});
    Run(4);
    ExpectLook(0, 0, 0);

    // At the waypoint the finger is still moving: the first frame is skipped, the next one turns.
    atPoint_->Notify(true);
    // There is no new Began: the finger stayed down from the run, so the skipped frame depends on
    // reaching the waypoint and not on a fresh touch.
    script_->Touch(Next(), 0, TouchPhase::Moved, kScreenMiddle + Vector2{400, 0});
    script_->Touch(Next() + 1, 0, TouchPhase::Moved, kScreenMiddle + Vector2{500, 0});
    Run(1);
    ExpectLook(0, 0, 0);
    Run(1);
    // Only the direction is checked, since damping makes the first turning frame a fraction of the
    // goal.
    EXPECT_GT(follow_->targetYaw(), 0.0f);
}

TEST_F(FollowTargetTest, OnASniperLevelTouchesOverTheInterfaceDoNotTurnTheView) {
    struct Case {
        bool sniper;
        bool overButton;
        bool turns;
    };
    for (const Case& c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "sniper " << c.sniper << ", over the button " << c.overButton);
        Rebuild(/*phone=*/true);
        // Made again for each case, after Rebuild, because the previous event system and button
        // went with the old engine.
        uitest::MakeEventSystem();
        uitest::Element("FireButton", {{200, 200}, {200, 200}});
        Init(c.sniper);
        const Vector2 from = c.overButton ? Vector2{200, 200} : kScreenMiddle;
        script_->Touch(Next(), 0, TouchPhase::Began, from);
        script_->Touch(Next() + 1, 0, TouchPhase::Moved, from + Vector2{10, 0});
        script_->Touch(Next() + 2, 0, TouchPhase::Moved, from + Vector2{20, 0});
        // The first touch frame does not turn the view in any case, so the two moves after it
        // decide the result.
        Run(3);
        EXPECT_EQ(follow_->targetYaw() > 0.0f, c.turns) << follow_->targetYaw();
    }
}

TEST_F(FollowTargetTest, EachPauseNoticeTogglesTheLook) {
    Init();
    EXPECT_FALSE(follow_->isPause()) << "the notice's replay at Init unpauses";
    MouseFrame({10, 0});
    ExpectLook(0, 1, 1e-4f);

    events_.pauseGame->Notify();
    EXPECT_FALSE(follow_->CanUpdateCamera());
    // Movement during the pause is dropped and not saved up: after the pause the yaw goes from 1
    // to 2, not to 3.
    MouseFrame({10, 0});
    ExpectLook(0, 1, 1e-4f);

    events_.pauseGame->Notify();
    EXPECT_TRUE(follow_->CanUpdateCamera());
    MouseFrame({10, 0});
    ExpectLook(0, 2, 1e-4f);
}

TEST_F(FollowTargetTest, InitAgainDropsTheEarlierSubscriptions) {
    Init();
    Init();
    // The notice replayed by the second Init toggles like any other, yet the look ends unpaused as
    // after the first, so the old flag must not carry over.
    EXPECT_FALSE(follow_->isPause());
    events_.pauseGame->Notify();  // heard twice, it would toggle back
    EXPECT_TRUE(follow_->isPause());
}

TEST_F(FollowTargetTest, AWinOrALossStopsTheLookButEarlierResultsDoNot) {
    for (const char* which : {"win", "lose"}) {
        SCOPED_TRACE(which);
        Rebuild();
        // A result of an earlier level in the same run is not this level's.
        events_.showWin->Notify();
        events_.showLose->Notify();
        Init();
        // Unlike the pause notice, results raised before Init have no effect, and only one that
        // comes later stops the look.
        EXPECT_TRUE(follow_->isFollowing());
        (std::string(which) == "win" ? events_.showWin : events_.showLose)->Notify();
        EXPECT_FALSE(follow_->isFollowing());
        MouseFrame({100, 100});
        ExpectLook(0, 0, 0);
    }
}

TEST_F(FollowTargetTest, EachShotKicksTheViewUpByTheRecoilValue) {
    struct Case {
        const char* name;
        float recoil;
        float kick;  // degrees the pitch climbs
        float bottom;
    };
    const std::vector<Case> cases{
        {"no recoil", 0, 0, -40},
        {"half", 0.5f, 1, -40},
        {"full", 1, 2, -40},
        {"above 1 counts as 1", 3, 2, -40},
        {"stops at the limit", 1, 0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        Init();
        // A kick lowers the pitch, so the bottom limit is the one it meets. With -0.5 a kick of 2
        // climbs half a degree and the rest is dropped, since nothing is left over at the end.
        follow_->SetBorder(70, c.bottom, -50, 50);
        EXPECT_EQ(follow_->recoilPitchAmount(), 0.0f) << "nothing kicks at Init before the level sets the recoil";
        follow_->InitRecoil(c.recoil);
        onShot_->Notify();
        // A full recoil is worth 2 degrees and larger values count as 1, so 0.5 gives 1 degree
        // while 1 and 3 both give 2.
        EXPECT_NEAR(follow_->recoilPitchAmount(), c.recoil > 0 ? 2 * std::min(c.recoil, 1.0f) : 0, 1e-6f);
        // The kick is worked off at 40 degrees per second: 0.625 per frame.
        Run(1);
        ExpectLook(-std::min(c.kick, 0.625f), 0, 1e-4f);
        // The largest kick needs 2 / 0.625 = 3.2 frames, so it ends in the fourth; nine in all
        // also show that the view stays where the kick left it.
        Run(8);
        ExpectLook(-c.kick, 0, 1e-4f);
        EXPECT_EQ(follow_->recoilPitchAmount(), 0.0f);
    }
}

TEST_F(FollowTargetTest, NoKickWhileTheLookIsHeld) {
    Init();
    follow_->InitRecoil(1);
    atPoint_->Notify(false);
    // Recoil can come from the shot signal or from a direct call, and both are ignored while the
    // look is held.
    onShot_->Notify();
    follow_->AddRecoilPitchNormalized(1);
    EXPECT_EQ(follow_->recoilPitchAmount(), 0.0f);
    atPoint_->Notify(true);
    // Gives 0.25 x 2 = 0.5 degrees; a larger amount would mean that the earlier kicks had been
    // kept for later.
    follow_->AddRecoilPitchNormalized(0.25f);
    EXPECT_NEAR(follow_->recoilPitchAmount(), 0.5f, 1e-6f);
}

TEST_F(FollowTargetTest, SensitivityIsTheSharedValueOverTheStoredOne) {
    struct Case {
        const char* name;
        std::optional<float> stored;
        bool shared;
        float expected;
    };
    const std::vector<Case> cases{
        {"shared value wins", 0.3f, true, kDesktopSensitivity},
        {"stored value without a shared one", 0.3f, false, 0.3f},
        {"default without either", std::nullopt, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        // The stored value is found by this exact spelling; under another key the lookup would end
        // at the default.
        if (c.stored) Engine().prefs().SetFloat("Sensivity", *c.stored);
        // A copy, so that resetting the shared value in it leaves the fixture's own events as they
        // were.
        GUIManager::Events events = events_;
        if (!c.shared) events.sensivity.reset();
        follow_->Init(right_, left_, events, atPoint_, onShot_, false);
        EXPECT_FLOAT_EQ(follow_->rotationSensitivity(), c.expected);
    }
    // The settings window's changes reach the camera.
    Rebuild();
    Init();
    // Changed after Init, so the camera must follow the shared value and not a copy taken at the
    // start. It is twice 0.64, so 10 pixels turn 2 degrees.
    events_.sensivity->SetValue(1.28f);
    MouseFrame({10, 0});
    ExpectLook(0, 2, 1e-4f);
}

TEST_F(FollowTargetTest, TheThirdPersonCameraTurnsWithThePlayersFollowPoint) {
    auto& cameraObject = GameObject::Create("Camera");
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<engine::CameraBrain>();
    auto& virtualCamera = GameObject::Create("CoverCamera").AddComponent<engine::VirtualCamera>();
    virtualCamera.body = engine::VirtualCameraBody::ThirdPersonFollow;
    virtualCamera.SetFollow(left_);
    Init();
    // One frame has to be enough: the virtual camera must follow the point after the look has
    // turned it, or it would lag a frame behind.
    MouseFrame({300, 0});
    const Vector3 forward = cameraObject.transform().forward();
    // The heading is measured from +z toward +x. 300 pixels x 0.1 make 30 degrees, inside the yaw
    // limit of 50.
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg, 30.0f, 1e-3f);
}

TEST_F(FollowTargetTest, UpdateRotationAddsTheInputNegatedOnTheXAxisAndClamps) {
    EXPECT_FLOAT_EQ(follow_->UpdateRotation(10, 5, -40, 70, false), 15);
    // The last argument selects the x axis, where the input is subtracted: 10 - 5 = 5.
    EXPECT_FLOAT_EQ(follow_->UpdateRotation(10, 5, -40, 70, true), 5);
    // 60 - (-20) = 80 is cut to 70, and below, -30 + (-20) = -50 is raised to -40.
    EXPECT_FLOAT_EQ(follow_->UpdateRotation(60, -20, -40, 70, true), 70);
    EXPECT_FLOAT_EQ(follow_->UpdateRotation(-30, -20, -40, 70, false), -40);
}

}  // namespace
