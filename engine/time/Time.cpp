#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::SetTimeScale(float scale) { timeScale_ = std::isfinite(scale) ? std::max(0.0, double(scale)) : 1.0; }

void Time::SetFixedDeltaTime(float seconds) {
    fixedDeltaTime_ = std::isfinite(seconds) ? std::max(kMinFixedDeltaTime, double(seconds)) : 0.02;
}

void Time::BeginFrame(double unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
    ++frameCount_;
    unscaledDeltaTime_ = unscaledSeconds;
    deltaTime_ = unscaledSeconds * timeScale_;
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2;
    unscaledTime_ += unscaledSeconds;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
}

int Time::FixedStepsDue() {
    int steps = static_cast<int>(std::floor((accumulator_ + kDueEpsilon) / fixedDeltaTime_));
    if (steps > kMaxFixedStepsPerFrame) {
        // A long stall: run the cap and drop the rest rather than spiral.
        accumulator_ = std::fmod(accumulator_, fixedDeltaTime_);
        return kMaxFixedStepsPerFrame;
    }
    accumulator_ -= steps * fixedDeltaTime_;
    if (accumulator_ < 0) accumulator_ = 0;
    return std::max(steps, 0);
}

void Time::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

}  // namespace engine
