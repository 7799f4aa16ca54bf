#pragma once
// Game clocks. The loop advances them once per frame and once per fixed step; inside a fixed step the
// scaled frame-time readings answer the fixed step, so movement written per step is the same at any
// frame rate. unscaledDeltaTime always answers the frame's unscaled delta: something that moves on real
// time moves as far per frame wherever it is read.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr int kMaxFixedStepsPerFrame = 8;
    static constexpr double kMinFixedDeltaTime = 1e-4;
    // The time scale lies in [0, kMaxTimeScale] and a frame lasts [0, kMaxFrameSeconds] of real time:
    // beyond those the clocks lose precision and nothing in the game asks for more.
    static constexpr double kMaxTimeScale = 100.0;
    static constexpr double kMaxFrameSeconds = 10.0;
    // Tolerance for "has this delay passed": frame times summed in binary drift by ulps.
    static constexpr double kDueEpsilon = 1e-7;

    // Seconds of the current frame (scaled); the fixed step inside a fixed step.
    float deltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : deltaTime_); }
    // The frame's unscaled seconds, inside a fixed step too.
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    // Smoothed frame time; inside a fixed step it too answers the fixed step.
    float smoothDeltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : smoothDeltaTime_); }
    float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
    // Scaled seconds since start; inside a fixed step, the time of that step.
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
    float timeScale() const { return static_cast<float>(timeScale_); }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedTimeStep() const { return inFixedStep_; }

    // Double-precision clocks for schedulers, which compare due times across long runs.
    double frameTimeExact() const { return time_; }
    double unscaledTimeExact() const { return unscaledTime_; }

    void SetTimeScale(float scale);              // clamped to [0, kMaxTimeScale]; not a number gives 1
    void SetFixedDeltaTime(float seconds);       // never 0 or below: clamped to kMinFixedDeltaTime

    // Loop side.
    // Advances the frame clocks and the frame count; the frame time is clamped to [0, kMaxFrameSeconds].
    void BeginFrame(double unscaledSeconds);
    int FixedStepsDue();                         // how many fixed steps this frame runs (at most the cap)
    void BeginFixedStep();
    void EndFixedStep();

private:
    double timeScale_ = 1.0;
    double fixedDeltaTime_ = 0.02;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double smoothDeltaTime_ = 0.0;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double accumulator_ = 0.0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
