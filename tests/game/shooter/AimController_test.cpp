/*
 * Checks how the crosshair becomes a shooting direction and what moves it. A ray from the camera
 * through the crosshair finds the point aimed at, and the direction is then taken from the muzzle
 * to that point, or from the camera ray when nothing is hit. Pointer input scaled by sensitivity
 * and screen size moves the crosshair, and recoil pushes it upwards. Many tests call these steps
 * directly and read the controller's fields, so the expected numbers can be worked out by hand
 * from the fixture's screen size and time step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameLayers.h"
#include "game/shooter/AimController.h"
#include "tests/engine/math/MathAssertions.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr float kStep = 0.02f;
const Vector3 kCameraAt{0, 1, 0};

// A camera at (0, 1, 0) looking along +Z, a full-screen canvas with the crosshair at its centre,
// and a 2 x 2 x 1 box whose near face is 9.5 units ahead on the Default layer.
class AimControllerTest : public EngineTest {
protected:
    AimControllerTest() {
        Engine().screen().SetResolution(kWidth, kHeight);
        Engine().time().SetFixedDeltaTime(kStep);
        auto& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.transform().SetPosition(kCameraAt);
        camera_ = &cam.AddComponent<engine::Camera>();

        auto& canvas = engine::GameObject::Create("Canvas");
        canvasRect_ = &canvas.AddComponent<engine::RectTransform>();
        canvasRect_->SetSize({kWidth, kHeight});
        // Puts the canvas centre at (800, 450), the middle of the screen, so a crosshair anchored
        // at zero lies on the camera's forward axis.
        canvasRect_->SetAnchoredPosition({kWidth / 2.0f, kHeight / 2.0f});
        auto& cross = engine::GameObject::Create("Crosshair", &canvas.transform());
        crosshair_ = &cross.AddComponent<engine::RectTransform>();
        crosshair_->SetSize({40, 40});

        box_ = &engine::GameObject::Create("Box");
        box_->SetLayer(engine::Layers::Default);
        box_->transform().SetPosition({0, 1, 10});
        box_->AddComponent<engine::BoxCollider>().SetSize({2, 2, 1});
    }
    // The engine goes first, while the rest of the fixture is still there.
    ~AimControllerTest() override { engine_.reset(); }

    // Wakes after its scene fields are set, as a template would build it.
    AimController& MakeController(int mask = engine::Physics::DefaultRaycastLayers) {
        auto& go = engine::GameObject::Create("Aim");
        go.SetActive(false);
        auto& aim = go.AddComponent<AimController>();
        aim._aimRectTransform = crosshair_;
        aim._layerMask = mask;
        // Multiplied by the screen width of 1600 this gives 1.6, the scale behind the recoil
        // figures further down.
        aim._screenFactor = 0.001f;
        go.SetActive(true);
        // Only the camera is supplied. A test that needs one of the signals calls Init again with
        // it.
        aim.Init(nullptr, nullptr, nullptr, nullptr, nullptr, camera_);
        return aim;
    }

    // Divides by the length, so the vector must not be zero.
    static Vector3 Unit(Vector3 v) { return v * (1.0f / v.magnitude()); }

    engine::Camera* camera_ = nullptr;
    engine::RectTransform* canvasRect_ = nullptr;
    engine::RectTransform* crosshair_ = nullptr;
    engine::GameObject* box_ = nullptr;
};

TEST_F(AimControllerTest, ShotFromAnOffsetMuzzleConvergesOnTheHitUnderTheCrosshair) {
    auto& aim = MakeController();
    const Vector3 hitPoint{0, 1, 9.5f};
    struct Case {
        const char* name;
        Vector3 muzzle;
    };
    // From the right-hand muzzle the direction is (-0.6, 0.2, 9.3) made unit length, so it leans
    // back towards the centre. At the camera the offset vanishes and the answer is the camera's
    // own ray, straight along +Z.
    for (const Case& c : {Case{"right", {0.6f, 0.8f, 0.2f}}, Case{"left low", {-1.0f, 0.2f, 0.5f}},
                          Case{"at the camera", kCameraAt}}) {
        SCOPED_TRACE(c.name);
        EXPECT_VEC3_NEAR(aim.GetAimDirectionShoot(c.muzzle), Unit(hitPoint - c.muzzle), 1e-4f);
    }
}

TEST_F(AimControllerTest, AMissKeepsTheCameraRayThroughTheCrosshair) {
    // Off centre, so a muzzle-corrected answer would differ from the camera's ray.
    crosshair_->SetAnchoredPosition({300, -120});
    // The anchored offset is added to the screen centre, giving (1100, 330).
    const Vector3 screen{kWidth / 2.0f + 300, kHeight / 2.0f - 120, 0};
    const Vector3 cameraRay = camera_->ScreenPointToRay(screen).direction;
    const Vector3 muzzle{0.6f, 0.8f, 0.2f};
    struct Case {
        const char* name;
        int mask;
        Vector3 boxAt;
    };
    for (const Case& c : {Case{"mask excludes the box", 1 << GameLayers::Enemy, {0, 1, 10}},
                          Case{"nothing under the crosshair", engine::Physics::DefaultRaycastLayers, {0, 1, 10}},
                          Case{"box beyond 500 units", engine::Physics::DefaultRaycastLayers, {0, 1, 600}}}) {
        SCOPED_TRACE(c.name);
        auto& aim = MakeController(c.mask);
        box_->transform().SetPosition(c.boxAt);
        EXPECT_VEC3_NEAR(aim.GetAimDirectionShoot(muzzle), cameraRay, 1e-4f);
    }
    // Centred again, the box is hit and the answer is muzzle-corrected.
    crosshair_->SetAnchoredPosition({0, 0});
    // The last case left the box at 600 units, beyond the ray's reach, so it has to come back
    // before a hit is possible.
    box_->transform().SetPosition({0, 1, 10});
    auto& aim = MakeController();
    EXPECT_VEC3_NEAR(aim.GetAimDirectionShoot(muzzle), Unit(Vector3{0, 1, 9.5f} - muzzle), 1e-4f);
}

TEST_F(AimControllerTest, AHitPointAtTheMuzzleGivesNoDirection) {
    auto& aim = MakeController();
    // The difference between hit point and muzzle is zero and has no direction. The tolerance of
    // zero demands the exact zero vector, which also rules out the NaN that a plain division by
    // the length would give.
    EXPECT_VEC3_NEAR(aim.GetAimDirectionShoot({0, 1, 9.5f}), Vector3{}, 0.0f);
}

TEST_F(AimControllerTest, FlatAimDirectionPointsAtTheCrosshairPoint) {
    auto& aim = MakeController();
    // The crosshair point lies 8 units ahead of the camera.
    const Vector2 d = aim.GetAimDirection({0, 1, 4});
    // The flat direction drops the height and carries world z in its y: from z = 4 to the point at
    // z = 8 it is (0, 1).
    EXPECT_NEAR(d.x, 0.0f, 1e-5f);
    EXPECT_NEAR(d.y, 1.0f, 1e-5f);
    // Standing on the crosshair point itself leaves nothing to normalise, and the result is
    // exactly zero.
    const Vector2 none = aim.GetAimDirection({0, 1, 8});
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

TEST_F(AimControllerTest, SensitivityComesFromThePreferenceAndIsCutOnAPhone) {
    struct Case {
        const char* name;
        bool phone;
        bool stored;
        float expected;
    };
    // The phone values are the desktop ones times 0.02: 2000 becomes 40 and the stored 1000
    // becomes 20.
    for (const Case& c : {Case{"desktop default", false, false, 2000.0f}, Case{"desktop stored", false, true, 1000.0f},
                          Case{"phone default", true, false, 40.0f}, Case{"phone stored", true, true, 20.0f}}) {
        SCOPED_TRACE(c.name);
        engine::Device d;
        d.isMobilePlatform = c.phone;
        // Has to be in place before the controller is made, because the sensitivity is settled
        // while it is being set up.
        Engine().device() = d;
        auto& prefs = Engine().prefs();
        // The preferences last through the whole loop, so the cases without a stored value must
        // delete the key or they would read the 1000 left by an earlier case.
        if (c.stored) prefs.SetFloat(AimController::SENSITIVITY_KEY, 1000.0f);
        else prefs.DeleteKey(AimController::SENSITIVITY_KEY);
        EXPECT_FLOAT_EQ(MakeController()._sens, c.expected);
    }
}

TEST_F(AimControllerTest, SetSensitivityStoresAndLogs) {
    auto& aim = MakeController();
    aim.SetSensitivity(1234.5f);
    EXPECT_FLOAT_EQ(Engine().prefs().GetFloat("Sensitivity"), 1234.5f);
    // The logged factor is 1600 / 1920 for the fixture's screen.
    EXPECT_TRUE(log_.ContainsPrefix("sens: 1234.5, scaleFactor: 0.8333"));
    // A second controller starts from the stored value, so the setting outlasts the controller
    // that wrote it.
    EXPECT_FLOAT_EQ(MakeController()._sens, 1234.5f);
}

TEST_F(AimControllerTest, ScaleFactorFollowsTheScreenAndPlatform) {
    struct Case {
        bool phone;
        int w, h;
        float expected;
    };
    // On a desktop 1280 x 720 gives 1280 / 1920, two thirds. On a phone 1080 x 1920 counts as full
    // size, and halving only the width to 540 halves the factor.
    for (const Case& c : {Case{true, 1080, 1920, 1.0f}, Case{false, 1280, 720, 2.0f / 3.0f},
                          Case{false, 1920, 1080, 1.0f}, Case{true, 540, 1920, 0.5f}}) {
        engine::Device d;
        d.isMobilePlatform = c.phone;
        Engine().device() = d;
        Engine().screen().SetResolution(c.w, c.h);
        EXPECT_NEAR(MakeController()._scaleFactor, c.expected, 1e-5f) << c.w << "x" << c.h;
    }
}

TEST_F(AimControllerTest, ScriptedPointerDeltaMovesTheCrosshairBySensitivityAndClamps) {
    auto script = std::make_shared<engine::ScriptedInputSource>();
    Engine().input().AddSource(script);
    auto& aim = MakeController();
    script->MouseDelta(1, {3, -2});
    // The frame only collects the input. Had it moved the crosshair as well, the explicit
    // MoveCrosshair call below would leave it at twice the expected distance.
    Frames(1);
    EXPECT_FLOAT_EQ(aim._input.x, 3.0f);
    EXPECT_FLOAT_EQ(aim._input.y, -2.0f);

    // 2000 x (1600 / 1920) x 0.02 s = 33.33 pixels per unit of pointer movement.
    aim.MoveCrosshair(aim._input);
    const float k = 2000.0f * (1600.0f / 1920.0f) * kStep;
    // The movement of 3 to the right gives 100 pixels and the 2 downwards about 66.7, both well
    // inside the canvas, so no clamping hides an error in the scale.
    EXPECT_NEAR(crosshair_->anchoredPosition().x, 3 * k, 1e-3f);
    EXPECT_NEAR(crosshair_->anchoredPosition().y, -2 * k, 1e-3f);

    // Far past the corner: the whole 40 x 40 crosshair stays inside the canvas.
    aim.MoveCrosshair({1000, 1000});
    // Half the canvas less half the crosshair: 800 - 20 = 780 across and 450 - 20 = 430 up.
    EXPECT_FLOAT_EQ(crosshair_->anchoredPosition().x, kWidth / 2.0f - 20);
    EXPECT_FLOAT_EQ(crosshair_->anchoredPosition().y, kHeight / 2.0f - 20);
    aim.MoveCrosshair({-1000, -1000});
    EXPECT_FLOAT_EQ(crosshair_->anchoredPosition().x, -kWidth / 2.0f + 20);
    EXPECT_FLOAT_EQ(crosshair_->anchoredPosition().y, -kHeight / 2.0f + 20);
}

TEST_F(AimControllerTest, OnAPhoneOnlyAFingerDownMovesTheAim) {
    engine::Device d;
    d.type = engine::DeviceType::Handheld;
    d.isMobilePlatform = true;
    // Device and resolution are set before the controller exists, since it takes its sensitivity
    // and scale from them when made.
    Engine().device() = d;
    Engine().screen().SetResolution(1080, 1920);
    auto script = std::make_shared<engine::ScriptedInputSource>();
    Engine().input().AddSource(script);
    auto& aim = MakeController();
    EXPECT_FLOAT_EQ(aim._sens, 40.0f);

    // Pointer movement without a touch has to be ignored on a handheld.
    script->MouseDelta(1, {5, 5});
    Frames(1);
    EXPECT_FALSE(aim._isTouching);
    EXPECT_FLOAT_EQ(aim._input.x, 0.0f);

    // The drag is purely horizontal, so the last touch has y = 900 wherever along the way it is
    // read.
    script->Drag(2, 0, {500, 900}, {540, 900}, 2);
    Frames(2);
    EXPECT_TRUE(aim._isTouching);
    EXPECT_GT(aim._input.x, 0.0f);
    EXPECT_FLOAT_EQ(aim._lastTouchPosition.y, 900.0f);
    // By now the finger is up, and the input must fall back to zero or the aim would keep
    // drifting.
    Frames(2);
    EXPECT_FALSE(aim._isTouching);
    EXPECT_FLOAT_EQ(aim._input.x, 0.0f);
    EXPECT_FLOAT_EQ(aim._input.y, 0.0f);
}

TEST_F(AimControllerTest, ClampWithoutAParentRectangleLogsAndKeepsThePosition) {
    auto& aim = MakeController();
    auto& loose = engine::GameObject::Create("Loose").AddComponent<engine::RectTransform>();
    // Replaces the crosshair with a rectangle that has no parent and so no bounds to clamp
    // against. The position then comes back unchanged and the problem is logged.
    aim._aimRectTransform = &loose;
    const Vector2 p = aim.ClampToScreenBounds({5000, -5000});
    EXPECT_EQ(p.x, 5000.0f);
    EXPECT_EQ(p.y, -5000.0f);
    EXPECT_TRUE(log_.Contains("Parent RectTransform not found!"));
}

TEST_F(AimControllerTest, EnemiesTrackTheLastOfTheListAndTheLastRemaining) {
    auto unitDead = std::make_shared<ReactiveEvent<engine::Ref<engine::Transform>>>();
    auto& aim = MakeController();
    // The second Init supplies the death signal that MakeController left null.
    aim.Init(nullptr, nullptr, nullptr, unitDead, nullptr, camera_);
    std::vector<engine::Ref<engine::Transform>> wave;
    for (const char* name : {"a", "b", "c"}) wave.emplace_back(&engine::GameObject::Create(name).transform());

    std::vector<engine::Ref<engine::Transform>> empty;
    // An empty wave and a null one are both accepted and leave the target unset.
    aim.AddEnemy(&empty);
    aim.AddEnemy(nullptr);
    EXPECT_FALSE(aim.currentTarget);

    aim.AddEnemy(&wave);
    EXPECT_EQ(aim.enemies.size(), 3u);
    EXPECT_EQ(aim.currentTarget, wave[2]);

    // The death of c removes it from the list, and the aim falls back to b, now the last entry,
    // not to a.
    unitDead->Notify(wave[2]);
    EXPECT_EQ(aim.currentTarget, wave[1]);
    EXPECT_EQ(aim.lastAimedTarget, wave[1]);
    aim.RemoveEnemy(wave[0]);
    // The target outlives the list here: enemies is empty while currentTarget still refers to b,
    // so a set target does not prove that an enemy remains.
    aim.RemoveEnemy(wave[1]);  // the last one: the target stays
    EXPECT_TRUE(aim.enemies.empty());
    EXPECT_EQ(aim.currentTarget, wave[1]);
}

TEST_F(AimControllerTest, HitMarkerFadesOutAndRestartsAtFullOpacity) {
    auto& go = engine::GameObject::Create("Aim");
    // Built by hand because the marker has to be assigned before the controller wakes, which is
    // when it gets hidden.
    go.SetActive(false);
    auto& aim = go.AddComponent<AimController>();
    auto& marker = engine::GameObject::Create("Marker").AddComponent<engine::Image>();
    aim.damageIndicator = &marker;
    aim._aimRectTransform = crosshair_;
    go.SetActive(true);
    EXPECT_FALSE(marker.enabled());

    aim.FeedEffect();
    EXPECT_TRUE(marker.enabled());
    Frames(30);  // half a second: partly faded
    EXPECT_LT(marker.color.a, 0.9f);
    EXPECT_GT(marker.color.a, 0.1f);
    EXPECT_TRUE(marker.enabled());
    // A hit during a running fade starts over from full opacity instead of carrying on from the
    // partly faded value.
    aim.FeedEffect();
    EXPECT_FLOAT_EQ(marker.color.a, 1.0f);
    // At the same frame rate 70 frames are about 1.17 s, enough for the restarted fade to finish
    // and switch the marker off.
    Frames(70);
    EXPECT_FALSE(marker.enabled());
    EXPECT_FLOAT_EQ(marker.color.a, 0.0f);
}

TEST_F(AimControllerTest, RecoilKickIsClampedSuppressibleAndDecays) {
    auto& aim = MakeController();
    aim.SetRecoilPower(2.0f);  // a = 0.001 x 1600: kick 1.6 x 10 x 2, limit 1.6 x 30 x 2
    EXPECT_FLOAT_EQ(aim._adjustedRecoilOffset, 32.0f);
    EXPECT_FLOAT_EQ(aim._adjustedMaxRecoilDistance, 96.0f);
    // Kicks add up by 32 until the limit: the fourth would reach 128 and is held at 96.
    for (float expected : {32.0f, 64.0f, 96.0f, 96.0f}) {
        aim.AddRecoilToAim();
        EXPECT_FLOAT_EQ(aim._currentRecoilOffset.y, expected);
    }
    // While this flag is set a kick adds nothing, so the offset stays at the 10 written below.
    aim._isMagnitudeActive = true;
    aim._currentRecoilOffset.y = 10.0f;
    aim.AddRecoilToAim();
    EXPECT_FLOAT_EQ(aim._currentRecoilOffset.y, 10.0f);

    // Puts the offset back at the limit so that the step below starts from a known value.
    aim._currentRecoilOffset.y = 96.0f;
    aim.UpdateRecoil();  // raised by 96 x 0.02, offset back by 96 / 0.2 x 0.02
    EXPECT_FLOAT_EQ(crosshair_->anchoredPosition().y, 1.92f);
    // One step takes off 96 / 0.2 x 0.02 = 9.6, leaving 86.4.
    EXPECT_FLOAT_EQ(aim._currentRecoilOffset.y, 86.4f);
    // The count bounds the loop, so a recoil that never settles fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 20 && aim._isRecoiling; ++i) aim.UpdateRecoil();
    EXPECT_FALSE(aim._isRecoiling);
    // Compared exactly, as the decay has to end on zero and not merely near it or below it.
    EXPECT_EQ(aim._currentRecoilOffset.y, 0.0f);
}

TEST_F(AimControllerTest, ShotsSpreadTheBarsUpToTheLimit) {
    auto& go = engine::GameObject::Create("Aim");
    go.SetActive(false);
    auto& aim = go.AddComponent<AimController>();
    auto& bar = engine::GameObject::Create("Up", &crosshair_->transform()).AddComponent<engine::RectTransform>();
    bar.SetAnchoredPosition({0, 30});
    // The bar's resting position of 30 is read when the controller wakes, so it must be assigned
    // and placed before that.
    aim.up = &bar;
    aim._aimRectTransform = crosshair_;
    aim._screenFactor = 0.001f;  // step 1.6 x 5, limit 1.6 x 200
    go.SetActive(true);
    EXPECT_FLOAT_EQ(aim.upTargetAnchoredPos.y, 30.0f);
    // Each shot adds 8 up to a spread of 320, which 40 shots reach. The other 60 must not push the
    // bar beyond 30 + 320 = 350.
    for (int i = 0; i < 100; ++i) aim.CrosshairShot();
    EXPECT_NEAR(aim.upTargetAnchoredPos.y, 350.0f, 1e-3f);
    EXPECT_FLOAT_EQ(aim.downTargetAnchoredPos.y, -320.0f);  // a missing bar rests at zero
    // With so large an argument a single call brings the bar all the way back, and it stops at its
    // rest position without overshooting.
    aim.ReturnCrosshairToDefault(1000.0f);
    EXPECT_FLOAT_EQ(aim.upTargetAnchoredPos.y, 30.0f);
}

TEST_F(AimControllerTest, TargetHelpersWarnWithoutAValidTarget) {
    auto& aim = MakeController();
    // Nothing has been added yet, so the call can only warn.
    aim.AimAtCurrentTarget();
    EXPECT_TRUE(log_.Contains("No current target to aim at!"));
    auto& a = engine::GameObject::Create("a").transform();
    std::vector<engine::Ref<engine::Transform>> wave{&a};
    aim.AddEnemy(&wave);
    // AddEnemy has set a target, so both references are cleared while the enemy stays listed. The
    // magnet then warns about the lost one and still takes a target from the list.
    aim.lastAimedTarget = nullptr;
    aim.currentTarget = nullptr;
    aim.MagnetToLastAimedTarget();
    EXPECT_TRUE(log_.Contains("Last aimed target is not valid or not in the current enemies list!"));
    EXPECT_EQ(aim.currentTarget, wave[0]);
}

}  // namespace
