/*
 * Keeps the frame and fixed-step clocks in double precision. BeginFrame feeds scaled frame time
 * into accumulator_, FixedStepsDue takes whole steps back out, and a step runs between
 * BeginFixedStep and EndFixedStep, whose flag switches what deltaTime and time answer.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::SetTimeScale(float scale) {
    if (std::isnan(scale)) {
        timeScale_ = 1.0;
        return;
    }
    timeScale_ = std::clamp(double(scale), 0.0, kMaxTimeScale);
}

void Time::SetFixedDeltaTime(float seconds) {
    fixedDeltaTime_ = std::isfinite(seconds) ? std::max(kMinFixedDeltaTime, double(seconds)) : 0.02;
}

void Time::BeginFrame(double unscaledSeconds) {
    // NaN is replaced first because std::clamp would let it through, and it would then stay in the
    // running sums.
    unscaledSeconds = std::isnan(unscaledSeconds) ? 0.0 : std::clamp(unscaledSeconds, 0.0, kMaxFrameSeconds);
    ++frameCount_;
    unscaledDeltaTime_ = unscaledSeconds;
    deltaTime_ = unscaledSeconds * timeScale_;
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2;
    unscaledTime_ += unscaledSeconds;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
}

int Time::FixedStepsDue() {
    // Compared as a double: only a count within the cap is ever cast.
    const double due = std::floor((accumulator_ + kDueEpsilon) / fixedDeltaTime_);
    if (!(due <= kMaxFixedStepsPerFrame)) {
        // A long stall: run the cap and drop the rest rather than spiral.
        accumulator_ = std::fmod(accumulator_, fixedDeltaTime_);
        return kMaxFixedStepsPerFrame;
    }
    const int steps = static_cast<int>(due);
    accumulator_ -= steps * fixedDeltaTime_;
    // kDueEpsilon can grant a step slightly early: 0.01999995 counts as one 0.02 step and leaves
    // about -5e-8, which becomes 0.
    if (accumulator_ < 0) accumulator_ = 0;
    return std::max(steps, 0);
}

void Time::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

}  // namespace engine
