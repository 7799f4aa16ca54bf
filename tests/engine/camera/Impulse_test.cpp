/*
 * Checks that impulses are recorded with their time, place, velocity and definition, and that
 * their signal can be read at a listener while the camera itself stays still. GenerateImpulse on a
 * source adds a record to the manager reached through the engine's camera system, and queries read
 * those records back. The signal is the velocity scaled by gain, envelope and distance, and is
 * zero when the channels do not match. Records go away once frames have passed their end.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/Impulse.h"
#include "tests/engine/camera/CameraFixture.h"

using namespace engine;

namespace {

class ImpulseTest : public CameraTest {
protected:
    ImpulseManager& Impulses() { return Engine().cameras().impulses(); }
    ImpulseSource& MakeSource(Vector3 position) { return Place("Shaker", position).AddComponent<ImpulseSource>(); }
};

TEST_F(ImpulseTest, ImpulsesAreRecordedAndNeverMoveTheCamera) {
    Camera& cam = MakeCamera("Main");
    cam.gameObject().AddComponent<CameraBrain>();
    GameObject& point = Place("FollowPoint", {0, 1.5f, 0}, {0, 30, 0});
    auto& vcam = Place("PlayerCam", {}).AddComponent<VirtualCamera>();
    vcam.body = VirtualCameraBody::ThirdPersonFollow;
    vcam.SetFollow(&point.transform());
    // Lets the brain pose the camera from the virtual camera first, so that the position taken
    // next is the settled one.
    Frames(2);
    const Vector3 position = cam.transform().position();
    const Quaternion rotation = cam.transform().rotation();
    const Ray before = cam.ScreenPointToRay({800, 450, 0});

    ImpulseSource& source = MakeSource({3, 0, 4});
    // Set before the first impulse, because the test reads the mask back from the record's own
    // definition.
    source.impulseDefinition.channelMask = 2;
    source.GenerateImpulse(Vector3(0, -0.5f, 0));
    source.GenerateImpulse();
    source.GenerateImpulse(2.0f);
    ASSERT_EQ(Impulses().impulses().size(), 3u);
    const Impulse& first = Impulses().impulses()[0];
    EXPECT_NEAR(first.time, Engine().time().frameTimeExact(), 1e-9);
    EXPECT_VEC3_NEAR(first.position, Vector3(3, 0, 4), 1e-6f);
    EXPECT_VEC3_NEAR(first.velocity, Vector3(0, -0.5f, 0), 1e-6f);
    EXPECT_EQ(first.definition.channelMask, 2);
    EXPECT_VEC3_NEAR(Impulses().impulses()[1].velocity, Vector3(0, -1, 0), 1e-6f) << "the default velocity";
    EXPECT_VEC3_NEAR(Impulses().impulses()[2].velocity, Vector3(0, -2, 0), 1e-6f) << "the default times the force";

    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_VEC3_NEAR(cam.transform().position(), position, 1e-6f);
        EXPECT_SAME_ROTATION(cam.transform().rotation(), rotation, 1e-4f);
    }
    const Ray after = cam.ScreenPointToRay({800, 450, 0});
    EXPECT_VEC3_NEAR(after.origin, before.origin, 1e-6f);
    EXPECT_VEC3_NEAR(after.direction, before.direction, 1e-6f);
}

struct SignalCase {
    const char* name;
    double after;        // seconds after the impulse
    Vector3 listener;
    // When set, z is left out of the distance: a listener at z 31 then counts as being at the
    // source.
    bool use2D;
    // The impulse is felt when this shares a bit with the source's mask, 1 | 4 in the test, so 4
    // matches and 2 does not.
    int channelMask;
    float strength;      // expected signal as a multiple of the velocity
    friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class ImpulseSignalTest : public ImpulseTest, public ::testing::WithParamInterface<SignalCase> {};

// Attack 0.1, hold 0.2, decay 0.4; full within 10 units, gone 20 further.
TEST_P(ImpulseSignalTest, TheSignalFollowsTheEnvelopeDistanceAndChannel) {
    const SignalCase& c = GetParam();
    ImpulseSource& source = MakeSource({0, 0, 0});
    source.impulseDefinition = ImpulseDefinition{};
    source.impulseDefinition.channelMask = 1 | 4;
    source.impulseDefinition.amplitudeGain = 2.0f;
    source.impulseDefinition.attackTime = 0.1f;
    source.impulseDefinition.sustainTime = 0.2f;
    source.impulseDefinition.decayTime = 0.4f;
    source.impulseDefinition.impactRadius = 10.0f;
    source.impulseDefinition.dissipationDistance = 20.0f;
    source.GenerateImpulse(Vector3(1, 0, 0));
    const double t0 = Impulses().impulses().back().time;
    // SignalAt takes the time as an argument, so no frames need to run. At 0.5 s the decay, which
    // starts at 0.3, is 0.2 into its 0.4, giving half. At distance 20 the listener is 10 past the
    // full radius, half of the 20 over which the signal fades, which also gives half.
    const Vector3 signal = Impulses().SignalAt(t0 + c.after, c.listener, c.use2D, c.channelMask);
    EXPECT_VEC3_NEAR(signal, Vector3(2.0f * c.strength, 0, 0), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ImpulseSignalTest,
    ::testing::Values(SignalCase{"AtTheStart", 0.0, {}, false, 1, 0.0f},
                      SignalCase{"HalfwayUp", 0.05, {}, false, 1, 0.5f},
                      SignalCase{"Holding", 0.2, {}, false, 4, 1.0f},
                      SignalCase{"HalfwayDown", 0.5, {}, false, 1, 0.5f},
                      SignalCase{"Over", 0.75, {}, false, 1, 0.0f},
                      SignalCase{"OtherChannel", 0.2, {}, false, 2, 0.0f},
                      SignalCase{"InsideTheRadius", 0.2, {0, 0, 9}, false, 1, 1.0f},
                      SignalCase{"HalfDissipated", 0.2, {0, 0, 20}, false, 1, 0.5f},
                      SignalCase{"TooFar", 0.2, {0, 0, 31}, false, 1, 0.0f},
                      SignalCase{"FlatIgnoresDepth", 0.2, {0, 0, 31}, true, 1, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImpulseTest, OverImpulsesAreDroppedAndTheListenerQueryReadsTheCurrentTime) {
    ImpulseSource& source = MakeSource({});
    source.GenerateImpulse(Vector3(0, 1, 0));
    Vector3 pos;
    Quaternion rot(1, 0, 0, 0);
    // The answer is already the full velocity in the same frame, so the default envelope has no
    // ramp to wait for.
    EXPECT_TRUE(Impulses().GetImpulseAt({}, false, 1, pos, rot));
    EXPECT_VEC3_NEAR(pos, Vector3(0, 1, 0), 1e-6f);
    EXPECT_EQ(rot, Quaternion::identity);

    // At 60 frames a second 0.9 s is 54 frames: after 53 the impulse is still kept, and after 55
    // it is gone.
    Frames(53);  // the default envelope lasts 0.9 s
    EXPECT_EQ(Impulses().impulses().size(), 1u);
    Frames(2);
    EXPECT_TRUE(Impulses().impulses().empty());
    EXPECT_FALSE(Impulses().GetImpulseAt({}, false, 1, pos, rot));
    // The generated count is a running total and does not fall when a record is dropped.
    EXPECT_EQ(Impulses().generatedCount(), 1);
}

}  // namespace
