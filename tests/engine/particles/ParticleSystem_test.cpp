/*
 * Runs particle systems through play, pause, stop and clear, and compares their state and time
 * after a counted number of frames. Make builds a system from settings such as those of OneShot,
 * the test starts it, and Frames advances the engine at 60 frames per second, so 60 frames are one
 * second. Ends are checked in pairs, one frame before and on the frame itself, which makes a shift
 * of one frame fail.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Neither looping nor starting by itself, such a system runs only after Play() and lives for
// duration plus lifetime. A lifetime of 0 makes it end together with its emission.
ParticleSystem::MainModule OneShot(float duration, float lifetime) {
    ParticleSystem::MainModule m;
    m.duration = duration;
    m.startLifetime = lifetime;
    m.loop = false;
    m.playOnAwake = false;
    return m;
}

class ParticleSystemTest : public EngineTest {
protected:
    // The lambda holds m by reference, which works because the prefab is used and dropped within
    // this call. The returned reference is good only while the created object lives.
    ParticleSystem& Make(const std::string& name, const ParticleSystem::MainModule& m, Transform* parent = nullptr) {
        // Through a template, so that the settings are in place before it wakes.
        Prefab prefab{name, [&m](GameObject& root) { root.AddComponent<ParticleSystem>().SetMain(m); }};
        return *Instantiate(prefab, parent).GetComponent<ParticleSystem>();
    }
};

// An effect root with a child system, a plain child in between and a grandchild system under it.
class ParticleHierarchyTest : public ParticleSystemTest {
protected:
    void SetUp() override {
        const auto m = OneShot(1.0f, 1.0f);
        root = &Make("root", m);
        child = &Make("child", m, &root->transform());
        // This object has no particle system, so the grandchild is reached only if a call searches
        // on past objects without one.
        auto& plain = GameObject::Create("plain", &root->transform());
        grandchild = &Make("grandchild", m, &plain.transform());
    }
    // One letter per system in the order root, child, grandchild. P also covers a system that has
    // stopped emitting but still has live particles; a question mark means it reports none of the
    // three states.
    std::string States() const {
        std::string s;
        for (const ParticleSystem* p : {root, child, grandchild})
            s += p->isPlaying() ? 'P' : p->isPaused() ? 'H' : p->isStopped() ? 'S' : '?';
        return s;
    }
    ParticleSystem* root = nullptr;
    ParticleSystem* child = nullptr;
    ParticleSystem* grandchild = nullptr;
};

TEST_F(ParticleHierarchyTest, PlayStopPauseAndClearReachDescendantsOnlyWithChildren) {
    root->Play(false);
    EXPECT_EQ(States(), "PSS");
    root->Play();
    EXPECT_EQ(States(), "PPP");
    root->Pause(false);
    EXPECT_EQ(States(), "HPP");
    root->Pause();
    EXPECT_EQ(States(), "HHH");
    root->Play();
    EXPECT_EQ(States(), "PPP");
    // The grandchild sits under "plain", beside the child and not below it, so it plays on.
    child->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(States(), "PSP") << "a child's call goes down, not up or sideways";
    root->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(States(), "SSP");
    // By default IsAlive counts descendants, and the grandchild still plays; with false only the
    // root itself is asked.
    EXPECT_TRUE(root->IsAlive());
    EXPECT_FALSE(root->IsAlive(false));
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(States(), "SSS");
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleHierarchyTest, StopEmittingLetsTheLastParticlesLiveTheirLifetimeAndClearEndsThem) {
    root->Play();
    Frames(30);
    root->Stop();
    for (const ParticleSystem* p : {root, child, grandchild}) {
        // Playing and emitting differ here: emission has ended, but the last particles still have
        // up to a second to live.
        EXPECT_TRUE(p->isPlaying());
        EXPECT_FALSE(p->isEmitting());
    }
    Frames(59);
    EXPECT_EQ(States(), "PPP");
    Frames(1);
    EXPECT_EQ(States(), "SSS") << "one lifetime (1 s) after the stop";

    root->Play();
    Frames(10);
    root->Stop();
    // The root no longer emits, so losing its particles ends it at once, without another frame.
    // The other two keep theirs.
    root->Clear(false);
    EXPECT_EQ(States(), "SPP");
}

TEST_F(ParticleHierarchyTest, PlayIsIgnoredByASystemWhoseObjectIsSwitchedOffAndSwitchingOffClears) {
    child->gameObject().SetActive(false);
    root->Play();
    EXPECT_EQ(States(), "PSP");
    // The Play() missed while switched off is not made up for later.
    child->gameObject().SetActive(true);
    EXPECT_EQ(States(), "PSP") << "playOnAwake is off";
    // Switching off the root takes the whole hierarchy with it, and switching it on again resumes
    // nothing.
    root->gameObject().SetActive(false);
    EXPECT_EQ(States(), "SSS");
    root->gameObject().SetActive(true);
    EXPECT_EQ(States(), "SSS");
}

// Both frame counts run from Play(), so framesToStop includes framesEmitting.
struct TimingCase {
    const char* name;
    ParticleSystem::MainModule main;
    int framesToStop;    // at 60 frames per second
    int framesEmitting;  // frames after which it no longer emits
    // googletest finds this function through the argument's type and prints the case name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

// m is taken by value, so the changes go into a copy and calls can be nested in the case table.
ParticleSystem::MainModule With(ParticleSystem::MainModule m, float delay, float speed, bool unscaled = false) {
    m.startDelay = delay;
    m.simulationSpeed = speed;
    m.useUnscaledTime = unscaled;
    return m;
}

class ParticleTimingTest : public ParticleSystemTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ParticleTimingTest, ANonLoopingSystemStopsByItselfAfterDelayDurationAndLifetime) {
    const TimingCase& c = GetParam();
    auto& ps = Make("fx", c.main);
    ps.Play();
    Frames(c.framesEmitting - 1);
    EXPECT_TRUE(ps.isEmitting()) << "emission ended early";
    Frames(1);
    EXPECT_FALSE(ps.isEmitting());
    // With a lifetime of 0 both counts are equal and the system has already stopped; the
    // subtraction below would then ask for -1 frames.
    if (c.framesToStop > c.framesEmitting) {
        EXPECT_NEAR(ps.time(), c.main.duration, 1e-4f) << "holds at the end of its cycle";
        Frames(c.framesToStop - c.framesEmitting - 1);
        EXPECT_TRUE(ps.isPlaying()) << "stopped early";
        Frames(1);
    }
    EXPECT_TRUE(ps.isStopped()) << "still playing at " << Engine().time().time();
    // Stopping rewinds the time, whereas the end of emission above left it at the full duration.
    EXPECT_FLOAT_EQ(ps.time(), 0.0f);
}

// A delay of 0.5 s, a duration of 1 s and a lifetime of 0.5 s end emission at frame 90 and the
// system at 120. Double speed shortens duration and lifetime alike: 1 s each becomes 30 and 60
// frames. The last argument turns the case names into test names, which must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleTimingTest,
    ::testing::Values(TimingCase{"DurationThenLifetime", OneShot(1.0f, 0.5f), 90, 60},
                      TimingCase{"NoLifetime", OneShot(0.5f, 0.0f), 30, 30},
                      TimingCase{"StartDelayFirst", With(OneShot(1.0f, 0.5f), 0.5f, 1.0f), 120, 90},
                      TimingCase{"DoubleSpeed", With(OneShot(1.0f, 1.0f), 0.0f, 2.0f), 60, 30},
                      TimingCase{"UnscaledClock", With(OneShot(1.0f, 0.5f), 0.0f, 1.0f, true), 90, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, ALoopKeepsPlayingAndWrapsItsTimeUntilStopped) {
    auto m = OneShot(0.5f, 1.0f);
    m.loop = true;
    auto& ps = Make("loop", m);
    ps.Play();
    // That is 20 full cycles of 0.5 s plus 0.15 s of the next one.
    Frames(609);  // 10.15 s
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_NEAR(ps.time(), 0.15f, 1e-3f);
    ps.Stop();
    Frames(59);
    EXPECT_TRUE(ps.isPlaying());
    Frames(1);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, TimeScaleZeroHoldsScaledSystemsWhileUnscaledOnesRunOn) {
    auto& scaled = Make("scaled", OneShot(1.0f, 0.0f));
    auto& unscaled = Make("unscaled", With(OneShot(1.0f, 0.0f), 0.0f, 1.0f, true));
    scaled.Play();
    unscaled.Play();
    Frames(30);
    Engine().time().SetTimeScale(0.0f);
    // Ten seconds pass on the unscaled clock, which needed only another half second. The scaled
    // system stays at 0.5 s and still has its 30 frames to go afterwards.
    Frames(600);
    EXPECT_TRUE(scaled.isPlaying());
    EXPECT_NEAR(scaled.time(), 0.5f, 1e-4f);
    EXPECT_TRUE(unscaled.isStopped());
    Engine().time().SetTimeScale(1.0f);
    Frames(29);
    EXPECT_TRUE(scaled.isPlaying());
    Frames(1);
    EXPECT_TRUE(scaled.isStopped());
}

TEST_F(ParticleSystemTest, PauseHoldsTheTimeAndPlayResumesIt) {
    auto& ps = Make("fx", OneShot(1.0f, 0.0f));
    ps.Play();
    Frames(30);
    ps.Pause();
    // Two seconds are more than the half second left, so a pause that let time through would end
    // the system.
    Frames(120);
    EXPECT_TRUE(ps.isPaused());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_NEAR(ps.time(), 0.5f, 1e-4f);
    ps.Play();
    Frames(29);
    EXPECT_TRUE(ps.isPlaying());
    Frames(1);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, PlayRestartsOnlyASystemThatNoLongerEmits) {
    auto& ps = Make("fx", OneShot(1.0f, 1.0f));
    ps.Play();
    Frames(30);
    ps.Play();
    EXPECT_NEAR(ps.time(), 0.5f, 1e-4f) << "an emitting system goes on";
    // Frame 70 lies between the end of emission at 60 and the end of the last particles at 120. In
    // that window Play() starts a new cycle from 0 instead of doing nothing.
    Frames(40);  // emission over, last particles alive
    ps.Play();
    EXPECT_FLOAT_EQ(ps.time(), 0.0f);
    EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticleSystemTest, SettingsChangedAfterTheEndDoNotBringItBack) {
    auto& ps = Make("fx", OneShot(1.0f, 0.0f));
    ps.Play();
    // The run was over at frame 60, but nothing has read the state since. Turning on the loop must
    // not reopen that finished run.
    Frames(90);  // ended, never asked
    ps.SetLoop(true);
    EXPECT_TRUE(ps.isStopped());
    // A faster speed applies from now on, not to the time already played.
    ps.Play();
    Frames(30);
    ps.SetSimulationSpeed(2.0f);
    Frames(10);
    // 30 frames at speed 1 give 0.5 s and 10 frames at speed 2 give 0.333 s, together 0.833.
    // Applying the new speed to all 40 frames would give 1.333 s instead.
    EXPECT_NEAR(ps.time(), 0.5f + 2.0f / 6.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenInstantiatedAndEachTimeItIsSwitchedOn) {
    auto prefab = [](bool playOnAwake) {
        // playOnAwake is captured by value because the prefab outlives this call and runs the
        // lambda later.
        return Prefab{"fx", [playOnAwake](GameObject& root) {
                          auto m = OneShot(1.0f, 0.0f);
                          m.playOnAwake = playOnAwake;
                          root.AddComponent<ParticleSystem>().SetMain(m);
                      }};
    };
    auto* on = Instantiate(prefab(true)).GetComponent<ParticleSystem>();
    auto* off = Instantiate(prefab(false)).GetComponent<ParticleSystem>();
    EXPECT_TRUE(on->isPlaying());
    EXPECT_TRUE(off->isStopped());
    Frames(90);
    EXPECT_TRUE(on->isStopped());
    // Switching off and on acts as a new awakening: the finished system plays again from time 0.
    on->gameObject().SetActive(false);
    on->gameObject().SetActive(true);
    EXPECT_TRUE(on->isPlaying());
    EXPECT_FLOAT_EQ(on->time(), 0.0f);
}

TEST_F(ParticleSystemTest, OutOfRangeSettingsAreClamped) {
    ParticleSystem::MainModule m;
    m.duration = 0.0f;
    m.startDelay = -1.0f;
    m.startLifetime = -1.0f;
    m.simulationSpeed = -2.0f;
    auto& ps = Make("fx", m);
    EXPECT_FLOAT_EQ(ps.main().duration, ParticleSystem::kMinDuration);
    EXPECT_FLOAT_EQ(ps.main().startDelay, 0.0f);
    EXPECT_FLOAT_EQ(ps.main().startLifetime, 0.0f);
    EXPECT_FLOAT_EQ(ps.main().simulationSpeed, 0.0f);
    // At speed 0 the time never advances, so the system neither moves on nor ends.
    ps.Play();
    Frames(10);
    EXPECT_FLOAT_EQ(ps.time(), 0.0f) << "a speed of 0 holds the looping system";
    EXPECT_TRUE(ps.isPlaying());
}

}  // namespace
