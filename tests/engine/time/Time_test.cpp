/*
 * Checks which delta times are visible inside a fixed step, how out-of-range input to the clock is
 * limited, and how many fixed steps a frame may run. The clamp tests use a bare Time object, a new
 * one for each value, so no case sees the state of another. The others drive a whole engine frame
 * by frame and record from a fixed-update subscriber, because only there does deltaTime stand for
 * the step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TimeTest : public EngineTest {};

// The frame length, the step and the scale are all different, so a mix-up of the clocks shows. A
// frame adds 1/300 s of scaled time, so a step of 1/60 s comes about every fifth frame and ten
// frames give about two.
TEST_F(TimeTest, InsideAFixedStepUnscaledDeltaTimeIsTheFramesWhileDeltaTimeIsTheStep) {
    constexpr double frame = 1.0 / 30;
    Engine().time().SetFixedDeltaTime(1.0f / 60);
    Engine().time().SetTimeScale(0.1f);
    std::vector<float> unscaled, scaled;
    auto sub = Engine().scheduler().EveryFixedUpdate().Subscribe([&](const int64_t&) {
        unscaled.push_back(Engine().time().unscaledDeltaTime());
        scaled.push_back(Engine().time().deltaTime());
    });
    Frames(10, frame);
    // Without any step the loops below would pass without checking a thing.
    ASSERT_FALSE(unscaled.empty());
    for (float u : unscaled) EXPECT_FLOAT_EQ(u, float(frame));
    for (float d : scaled) EXPECT_FLOAT_EQ(d, 1.0f / 60);
}

TEST(TimeClamps, TheTimeScaleStaysInItsRange) {
    struct Case {
        float set;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities go to the nearest bound, but NaN has none and falls back to normal speed, 1.
    for (const Case c : {Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}, Case{1e30f, float(Time::kMaxTimeScale)},
                         Case{inf, float(Time::kMaxTimeScale)}, Case{-inf, 0.0f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
        Time t;
        t.SetTimeScale(c.set);
        EXPECT_FLOAT_EQ(t.timeScale(), c.expected) << "set " << c.set;
    }
}

TEST(TimeClamps, TheFrameTimeStaysInItsRange) {
    struct Case {
        double frame;
        float expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Here NaN becomes 0, a frame in which no time passes, unlike the scale's fallback of 1.
    for (const Case c : {Case{0.25, 0.25f}, Case{-1.0, 0.0f}, Case{1e30, float(Time::kMaxFrameSeconds)},
                         Case{inf, float(Time::kMaxFrameSeconds)}, Case{std::numeric_limits<double>::quiet_NaN(), 0.0f}}) {
        Time t;
        t.BeginFrame(c.frame);
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), c.expected) << "frame " << c.frame;
        // After a single frame the total equals the delta, so the clock adds up the limited value
        // and not the raw one.
        EXPECT_FLOAT_EQ(t.unscaledTime(), c.expected) << "frame " << c.frame;
    }
}

// A huge time scale asks for an astronomical number of steps: the count is capped, never cast out of range.
TEST_F(TimeTest, AHugeTimeScaleRunsTheCappedStepsAndKeepsTheClocksFinite) {
    Engine().time().SetFixedDeltaTime(1.0f / 60);
    Engine().time().SetTimeScale(1e30f);
    int steps = 0;
    auto sub = Engine().scheduler().EveryFixedUpdate().Subscribe([&](const int64_t&) { ++steps; });
    Frames(3);
    // The cap applies to each frame on its own, and all three frames reach it.
    EXPECT_EQ(steps, 3 * Time::kMaxFixedStepsPerFrame);
    EXPECT_TRUE(std::isfinite(Engine().time().time()));
    EXPECT_TRUE(std::isfinite(Engine().time().fixedTime()));
}

}  // namespace
