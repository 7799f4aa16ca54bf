/*
 * Keeps the keys in one vector sorted by strictly rising time and interpolates between them with
 * cubic Hermite segments. The constructors and factories feed SetKeys, while both AddKey overloads
 * and MoveKey go through Insert, and these two put the keys in order. Evaluate relies on that
 * order for its binary search and on the distinct times for its division.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_.clear();
    // Stable: of two keys at one time, the first given stays.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // After the sort equal times are adjacent, so comparing with the last kept key is enough.
    for (const Keyframe& k : keys)
        if (keys_.empty() || keys_.back().time != k.time) keys_.push_back(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below; valueEnd is then ignored.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Keys built from time and value alone have zero tangents, which makes the ends flat.
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Times at or beyond either end are answered here; the segment lookup below counts on time
    // lying between two keys.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after `time`; the segment is [hi - 1, hi].
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    // Either side can ask for a step, and an infinite tangent must not reach the sum below.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per second, so dt scales them to the 0..1 range of s. For EaseInOut(0, 0, 2,
    // 10) at time 0.5, s is 0.25 and h01 is 0.15625, giving 1.5625 where a straight line gives
    // 2.5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::Insert(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::AddKey(const Keyframe& key) { return Insert(key); }

int AnimationCurve::AddKey(float time, float value) {
    const int index = Insert(Keyframe(time, value));
    if (index < 0) return index;
    const int n = length();
    float slope = 0.0f;
    // Adding (1, 3) between (0, 0) and (2, 10) gives slope (10 - 0) / (2 - 0) = 5. The neighbours'
    // own tangents stay as they were.
    if (index > 0 && index < n - 1) {
        const Keyframe& prev = keys_[index - 1];
        const Keyframe& next = keys_[index + 1];
        slope = (next.value - prev.value) / (next.time - prev.time);
    }
    keys_[index].inTangent = keys_[index].outTangent = slope;
    return index;
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length())
        throw std::out_of_range(fmt::format("AnimationCurve key index {} out of range (length {})", index, length()));
    return keys_[index];
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    (void)(*this)[index];
    // Copied before the erase so a failed Insert can be undone. Erasing first also lets a key keep
    // its own time without colliding with itself.
    Keyframe old = keys_[index];
    keys_.erase(keys_.begin() + index);
    const int at = Insert(key);
    if (at >= 0) return at;
    // Another key holds that time: put the old one back where it was.
    keys_.insert(keys_.begin() + index, old);
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    (void)(*this)[index];
    keys_.erase(keys_.begin() + index);
}

}  // namespace engine
