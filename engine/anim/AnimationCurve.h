#pragma once
// A curve of keys joined by cubic Hermite segments. Before the first key and after the last it holds
// the end values. Boss paths and projectile arcs evaluate these, so the values are geometry, not looks.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key. An infinite slope makes a step:
    // the segment holds its start value until the next key.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; a later key at the time of an earlier one is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line: both tangents are the slope. Equal times give one key.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat at both ends: an S from start to end.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 for a curve without keys.
    float Evaluate(float time) const;

    // Index of the new key, or -1 (and nothing added) when a key already sits at that time.
    int AddKey(const Keyframe& key);
    // Smooth key: its tangents follow the neighbours' slope (flat when it becomes the first or last key).
    int AddKey(float time, float value);
    // Replaces key `index` (the curve re-sorts); returns its new index. Throws std::out_of_range.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);  // throws std::out_of_range

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const;  // throws std::out_of_range

private:
    int Insert(const Keyframe& key);

    std::vector<Keyframe> keys_;  // sorted by time, no two at the same time
};

}  // namespace engine
