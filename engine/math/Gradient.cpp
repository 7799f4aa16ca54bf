/*
 * Stores colour and alpha keys as two independent sorted lists and samples each at the same t. The
 * setters establish what Sample depends on: lists that are never empty, with times in 0..1 in
 * ascending order. Evaluate then joins the two samples into one Color.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Clamp01(float t) {
    // std::clamp would pass NaN through, and a NaN key time would break the ordering the sort
    // needs.
    if (std::isnan(t)) return 0.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

// The keyed value at t. Keys are sorted and non-empty; two keys at one time make a hard edge: the
// first holds up to that time, the second takes over just after it.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) {
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or after t, so t lies between keys i - 1 and i.
        if (t > keys[i].time) continue;
        if (mode == GradientMode::Fixed) return get(keys[i]);
        const float span = keys[i].time - keys[i - 1].time;
        if (span <= 0.0f) return get(keys[i]);
        const float w = (t - keys[i - 1].time) / span;
        // With keys at 0.2 and 0.6, t = 0.3 gives w = 0.25, a quarter of the way to the later key.
        return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * w;
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient() {
    // Empty lists pick up the setters' defaults, so a new gradient can be evaluated at once.
    SetColorKeys({});
    SetAlphaKeys({});
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    if (keys.empty()) keys = {{Color::white, 0.0f}, {Color::white, 1.0f}};
    for (auto& k : keys) k.time = Clamp01(k.time);
    // Must be stable: the given order of two keys at one time decides which side of the hard edge
    // each colour is on.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    if (keys.empty()) keys = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    for (auto& k : keys) k.time = Clamp01(k.time);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    alphaKeys_ = std::move(keys);
}

Color Gradient::Evaluate(float t) const {
    t = Clamp01(t);
    Color c = Sample<GradientColorKey, Color>(colorKeys_, t, mode, [](const GradientColorKey& k) {
        // Alpha is zeroed here and filled in from the alpha keys below.
        return Color(k.color.r, k.color.g, k.color.b, 0.0f);
    });
    c.a = Sample<GradientAlphaKey, float>(alphaKeys_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace engine
