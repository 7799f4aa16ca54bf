#pragma once
// A colour ramp over 0..1: colour keys give red, green and blue, alpha keys give alpha, each blended
// on its own, so a fade can be tuned without touching the colours.
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;  // its alpha is not used; alpha comes from the alpha keys
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode {
    Blend,  // linear between neighbouring keys
    Fixed,  // steps: the first key at or after t
};

class Gradient {
public:
    // White, opaque: one key at each end.
    Gradient();

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // Keys are kept sorted by time (equal times keep their given order); times are clamped to 0..1.
    // An empty list falls back to white (colours) or opaque (alpha).
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
        SetColorKeys(std::move(colorKeys));
        SetAlphaKeys(std::move(alphaKeys));
    }

    GradientMode mode = GradientMode::Blend;

    // t is clamped to 0..1; before the first key the first key holds, after the last the last.
    Color Evaluate(float t) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
