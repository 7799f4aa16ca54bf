/*
 * Checks that the brain on the main camera picks one live virtual camera and copies its pose and
 * lens to the camera. The virtual camera gets its position from its body setting and follow
 * target, and its rotation from the followed target or from a look-at target. The brain works
 * while a frame runs, so tests change state, call Frames and then compare. It acts after the late
 * hooks, so a target moved in the same frame is followed without lag.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/camera/TargetGroup.h"
#include "engine/core/Prefab.h"
#include "tests/engine/camera/CameraFixture.h"

using namespace engine;

namespace {

struct PoseCase {
    const char* name;
    Vector3 targetPosition;
    Vector3 targetEuler;
    Vector3 shoulder;
    float arm;
    // Picks the shoulder: 0, 0.5 and 1 multiply the shoulder's x by -1, 0 and 1, which means left,
    // centred and right.
    float side;
    float distance;
    Vector3 expected;  // worked by hand: target + rotation * (side-mirrored x, y + arm, z - distance)
    friend void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }
};

class ThirdPersonPoseTest : public CameraTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(ThirdPersonPoseTest, TheBrainPutsTheMainCameraBehindTheShoulder) {
    const PoseCase& c = GetParam();
    Camera& cam = MakeCamera("Main");
    cam.gameObject().AddComponent<CameraBrain>();
    GameObject& target = Place("FollowPoint", c.targetPosition, c.targetEuler);
    auto& vcam = Place("PlayerCam", {}).AddComponent<VirtualCamera>();
    vcam.SetFollow(&target.transform());
    vcam.body = VirtualCameraBody::ThirdPersonFollow;
    vcam.thirdPersonFollow.shoulderOffset = c.shoulder;
    vcam.thirdPersonFollow.verticalArmLength = c.arm;
    vcam.thirdPersonFollow.cameraSide = c.side;
    vcam.thirdPersonFollow.cameraDistance = c.distance;
    vcam.lens.fieldOfView = 45;

    // A single frame must be enough: the pose is reached at once, with no easing toward it.
    Frames(1);
    EXPECT_VEC3_NEAR(cam.transform().position(), c.expected, 1e-4f);
    EXPECT_SAME_ROTATION(cam.transform().rotation(), target.transform().rotation(), 1e-3f);
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 45.0f);
    EXPECT_VEC3_NEAR(vcam.transform().position(), c.expected, 1e-4f) << "the live virtual camera sits at its pose";
    const Ray aim = cam.ScreenPointToRay({800, 450, 0});
    EXPECT_VEC3_NEAR(aim.direction, target.transform().forward(), 1e-5f) << "aim rays look the way the target faces";
}

// ArmDistanceAndDepth by the formula: the local offset is (0.5, -0.4 + 1.5, 0.3 - 4) = (0.5, 1.1,
// -3.7), and adding the target (2, 0, 5) gives (2.5, 1.1, 1.3). TurnedRight has the local offset
// (0.5, 0, -2), which the 90 degree turn takes to (-2, 0, -0.5).
INSTANTIATE_TEST_SUITE_P(
    Poses, ThirdPersonPoseTest,
    ::testing::Values(
        PoseCase{"RightShoulder", {0, 1, 0}, {}, {0.5f, -0.4f, 0}, 0.4f, 1.0f, 2.0f, {0.5f, 1, -2}},
        PoseCase{"LeftShoulder", {0, 1, 0}, {}, {0.5f, -0.4f, 0}, 0.4f, 0.0f, 2.0f, {-0.5f, 1, -2}},
        PoseCase{"Centred", {0, 1, 0}, {}, {0.5f, -0.4f, 0}, 0.4f, 0.5f, 2.0f, {0, 1, -2}},
        PoseCase{"ArmDistanceAndDepth", {2, 0, 5}, {}, {0.5f, -0.4f, 0.3f}, 1.5f, 1.0f, 4.0f, {2.5f, 1.1f, 1.3f}},
        // Facing +X: local right is world -Z, local back is world -X.
        PoseCase{"TurnedRight", {0, 1, 0}, {0, 90, 0}, {0.5f, 0, 0}, 0.0f, 1.0f, 2.0f, {-2, 1, -0.5f}},
        // Looking 90 down: local back is world up, local up is world forward.
        PoseCase{"LookingDown", {0, 0, 0}, {90, 0, 0}, {0, 0, 0}, 1.0f, 1.0f, 3.0f, {0, 3, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

class BrainTest : public CameraTest {
protected:
    VirtualCamera& MakeVcam(const std::string& name, int priority, Vector3 position) {
        auto& v = Place(name, position).AddComponent<VirtualCamera>();
        v.SetPriority(priority);
        return v;
    }
    Camera& MainWithBrain() {
        Camera& cam = MakeCamera("Main");
        brain_ = &cam.gameObject().AddComponent<CameraBrain>();
        return cam;
    }
    // Null until MainWithBrain runs, so a test must call that before using it. The pointer does
    // not own the component.
    CameraBrain* brain_ = nullptr;
};

TEST_F(BrainTest, TheHighestPriorityWinsTiesGoToTheLatestAndSwitchedOffOnesAreSkipped) {
    Camera& cam = MainWithBrain();
    // The distinct positions let the last check of each step tell which camera was copied. Player
    // and Overview tie at 10, and Bullet starts below them.
    VirtualCamera& player = MakeVcam("Player", 10, {1, 0, 0});
    VirtualCamera& bullet = MakeVcam("Bullet", 8, {2, 0, 0});
    VirtualCamera& overview = MakeVcam("Overview", 10, {3, 0, 0});

    // One change and the virtual camera that must be live after it. The steps run in order on the
    // same cameras, each starting from what the earlier ones left, so moving or removing one can
    // change what later ones should expect.
    struct Step {
        const char* what;
        std::function<void()> change;
        VirtualCamera* live;
    };
    const Step steps[] = {
        {"tie: the one switched on last", [] {}, &overview},
        {"a higher priority", [&] { bullet.SetPriority(11); }, &bullet},
        {"back below", [&] { bullet.SetPriority(8); }, &overview},
        {"the latest switched off", [&] { overview.SetEnabled(false); }, &player},
        {"switched on again: latest once more", [&] { overview.SetEnabled(true); }, &overview},
        {"its object deactivated", [&] { overview.gameObject().SetActive(false); }, &player},
        {"re-enabled Player is now the latest of the tie",
         [&] {
             // The order matters: Overview comes back first and would win the tie, then Player is
             // switched off and on and becomes the later of the two.
             overview.gameObject().SetActive(true);
             player.SetEnabled(false);
             player.SetEnabled(true);
         },
         &player},
        {"priority changes do not reorder ties", [&] { overview.SetPriority(10); }, &player},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        Frames(1);
        EXPECT_EQ(brain_->ActiveVirtualCamera(), s.live);
        EXPECT_TRUE(s.live->IsLive());
        EXPECT_VEC3_NEAR(cam.transform().position(), s.live->transform().position(), 1e-6f);
    }
}

TEST_F(BrainTest, WithNoLiveVirtualCameraTheCameraStaysWhereItWas) {
    Camera& cam = MainWithBrain();
    VirtualCamera& only = MakeVcam("Only", 10, {4, 5, 6});
    Frames(1);
    only.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(brain_->ActiveVirtualCamera(), nullptr);
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(4, 5, 6), 1e-6f);

    // The brain goes off before the virtual camera comes back and moves; otherwise the next frame
    // would pose the camera at (7, 7, 7).
    brain_->SetEnabled(false);
    only.SetEnabled(true);
    only.transform().SetPosition({7, 7, 7});
    Frames(1);
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(4, 5, 6), 1e-6f) << "a switched-off brain poses nothing";
}

TEST_F(BrainTest, ALookAtTargetTurnsTheCameraTowardIt) {
    Camera& cam = MainWithBrain();
    GameObject& bullet = Place("Bullet", {0, 0, 0});
    GameObject& head = Place("Head", {10, 0, 10});
    VirtualCamera& kill = MakeVcam("KillCam", 11, {});
    // Body and aim work separately: the lock takes the position from Bullet, and the look-at turns
    // the camera from there toward Head.
    kill.body = VirtualCameraBody::HardLockToTarget;
    kill.aim = VirtualCameraAim::HardLookAt;
    kill.SetFollow(&bullet.transform());
    kill.SetLookAt(&head.transform());

    Frames(1);
    EXPECT_VEC3_NEAR(cam.transform().forward(), Vector3(1, 0, 1).normalized(), 1e-5f);
    bullet.transform().SetPosition({10, 5, 0});
    Frames(1);
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(10, 5, 0), 1e-6f);
    // From (10, 5, 0) to Head at (10, 0, 10) the offset is (0, -5, 10).
    EXPECT_VEC3_NEAR(cam.transform().forward(), Vector3(0, -5, 10).normalized(), 1e-5f);

    Destroy(head);
    Frames(2);
    EXPECT_VEC3_NEAR(cam.transform().forward(), Vector3(0, -5, 10).normalized(), 1e-5f)
        << "without its target the aim holds the last rotation";
}

// Moves the follow point in LateUpdate, as a follow-camera script does.
class LateMover : public Component {
public:
    void LateUpdate() override { transform().Translate(Vector3(0, 0, 1), Space::World); }
};

TEST_F(BrainTest, ThePoseIsTakenAfterEveryLateHookOfTheFrame) {
    Camera& cam = MainWithBrain();
    GameObject& point = Place("FollowPoint", {});
    point.AddComponent<LateMover>();
    VirtualCamera& vcam = MakeVcam("PlayerCam", 10, {});
    vcam.SetFollow(&point.transform());
    vcam.body = VirtualCameraBody::HardLockToTarget;
    Frames(3);  // the mover starts on frame 1
    EXPECT_VEC3_NEAR(point.transform().position(), Vector3(0, 0, 3), 1e-6f);
    // Three late moves leave the point at z 3. Had the brain read it before the late hooks, the
    // camera would be one step behind, at z 2.
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(0, 0, 3), 1e-6f);
}

TEST_F(BrainTest, ATargetGroupIsFollowedAtItsWeightedCentre) {
    Camera& cam = MainWithBrain();
    GameObject& a = Place("A", {0, 0, 0});
    GameObject& b = Place("B", {4, 0, 0});
    GameObject& c = Place("C", {100, 100, 100});
    GameObject& groupObject = Place("Group", {-9, -9, -9});
    TargetGroup& group = groupObject.AddComponent<TargetGroup>();
    EXPECT_TRUE(group.IsEmpty());
    EXPECT_VEC3_NEAR(group.WeightedCenter(), Vector3(-9, -9, -9), 1e-6f) << "empty: its own position";
    // The values after the member are its weight and radius. The centre is (0 * 1 + 4 * 3) / 4 = 3
    // on x; C has weight 0 and adds nothing, however far away it is.
    group.AddMember(a.transform(), 1, 0.5f);
    group.AddMember(b.transform(), 3, 1);
    group.AddMember(c.transform(), 0, 10);
    EXPECT_VEC3_NEAR(group.WeightedCenter(), Vector3(3, 0, 0), 1e-6f);
    // A needs 3 + 0.5 = 3.5 and B only 1 + 1 = 2, so A sets the radius. C does not count here
    // either, or the sphere would be far larger.
    EXPECT_FLOAT_EQ(group.BoundingSphere().radius, 3.5f) << "to the far side of A";

    VirtualCamera& vcam = MakeVcam("GroupCam", 10, {});
    vcam.body = VirtualCameraBody::HardLockToTarget;
    vcam.SetFollow(&groupObject.transform());
    // Within this one frame the group has to reach its centre before the brain reads its
    // transform.
    Frames(1);
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(3, 0, 0), 1e-6f);

    Destroy(b);
    // With B gone only A carries weight, so the centre falls on A at the origin.
    Frames(2);
    EXPECT_VEC3_NEAR(cam.transform().position(), Vector3(0, 0, 0), 1e-6f) << "a destroyed member drops out";
    EXPECT_VEC3_NEAR(groupObject.transform().position(), Vector3(0, 0, 0), 1e-6f) << "the group moves to its centre";
    group.RemoveMember(a.transform());
    EXPECT_EQ(group.FindMember(a.transform()), -1);
}

}  // namespace
