/*
 * Implements the scalar helpers that are not inline in the header: list minimum and maximum,
 * stepping and easing, angle handling, wrapping, rounding and integer conversion. The angle
 * functions all go through DeltaAngle, which uses Repeat to find the short way round, and then
 * reuse the linear versions. The integer conversions round first and share ToInt32Unchecked for
 * range handling. No state is kept here; SmoothDamp's velocity belongs to the caller.
 */
#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

float Mathf::Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    // Starts from the first element, since starting from 0 would be wrong for a list of only
    // positive values.
    float result = *values.begin();
    for (float v : values) result = Min(result, v);
    return result;
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float result = *values.begin();
    for (float v : values) result = Max(result, v);
    return result;
}

int Mathf::Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int result = *values.begin();
    for (int v : values) result = Min(result, v);
    return result;
}

int Mathf::Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int result = *values.begin();
    for (int v : values) result = Max(result, v);
    return result;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returns target itself, so repeated calls end on an exact match. A negative maxDelta never
    // arrives and moves away instead.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach the caller's target comes back as given. Otherwise the step runs from current:
    // 350 towards 10 with maxDelta 5 has delta 20 and gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20. From 10 to 350 it is 340, which the next
    // line turns into -20. Exactly 180 stays positive.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 is flat at both ends: t = 0.25 gives 0.15625, while 0.5 stays 0.5.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // Spring from Game Programming Gems 4 (ch. 1.10): exp(-omega*dt) by a cubic fit.
    smoothTime = Max(0.0001f, smoothTime);
    // The floor on smoothTime above keeps this division finite when the caller passes 0.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float originalTarget = target;
    // Speed is capped by limiting the distance the spring sees: maxSpeed 10 with smoothTime 0.5
    // treats a target 100 away as 5 away. The real one stays in originalTarget for the landing
    // test.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Landing on or past the target ends the motion there.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // Leftover speed would carry the next call past the target.
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity,
                             float smoothTime, float maxSpeed, float deltaTime) {
    // Moves the target to the equivalent angle nearest current, so 350 towards 10 runs to 370.
    // Results can therefore leave 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance is relative, about 0.001 for values near 1000. The Epsilon term keeps it above
    // zero, without which the strict comparison would call 0 and 0 different.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Floor, unlike truncation, also wraps negatives upward: t = -30 with length 360 gives 330.
    const float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    // Rounding can land exactly on length (e.g. a tiny negative t); that is the same point as 0.
    return r == length ? 0.0f : r;
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds a double-length cycle back on itself: t = 5 with length 3 stays 5 in the cycle of 6
    // and gives 3 - 2 = 1.
    return length - Abs(t - length);
}

float Mathf::Pow(float f, float p) { return std::pow(f, p); }
float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Exp(float power) { return std::exp(power); }
float Mathf::Log(float f) { return std::log(f); }
float Mathf::Log(float f, float base) { return std::log(f) / std::log(base); }
float Mathf::Log10(float f) { return std::log10(f); }
float Mathf::Sin(float radians) { return std::sin(radians); }
float Mathf::Cos(float radians) { return std::cos(radians); }
float Mathf::Tan(float radians) { return std::tan(radians); }
float Mathf::Asin(float f) { return std::asin(f); }
float Mathf::Acos(float f) { return std::acos(f); }
float Mathf::Atan(float f) { return std::atan(f); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }
float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Ceil(float f) { return std::ceil(f); }

float Mathf::Round(float f) {
    // Done by hand instead of nearbyint so the result does not depend on the FPU rounding mode.
    // In double, f - floor(f) is exact for every float, so the tie test is exact too.
    const double d = f;
    const double lower = std::floor(d);
    const double frac = d - lower;
    double result = lower;
    if (frac > 0.5) {
        result = lower + 1.0;
    } else if (frac == 0.5) {
        // An odd floor means the even neighbour is above: 3.5 has lower 3 and goes to 4, -2.5 has
        // lower -3 and goes to -2.
        result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    // Keeps the sign of an input that rounds to zero, so -0.3 gives -0.
    return static_cast<float>(std::copysign(result, d));
}

// Floors before converting, because the conversion truncates toward zero: -2.7 must give -3, not
// -2.
int Mathf::FloorToInt(float f) { return ToInt32Unchecked(std::floor(f)); }
int Mathf::CeilToInt(float f) { return ToInt32Unchecked(std::ceil(f)); }
int Mathf::RoundToInt(float f) { return ToInt32Unchecked(Round(f)); }

std::int32_t Mathf::ToInt32Unchecked(float f) {
    // Has to come first: NaN fails both range comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(f)) return 0;
    // 2^31 is exactly representable; everything at or beyond it (and below -2^31) is out of range.
    if (f >= 2147483648.0f || f < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

}  // namespace engine
