#pragma once
// Easing curves: eased progress for a linear progress t in [0, 1].
#include <functional>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses when nobody sets one (sequences use Linear).
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the Back eases pull past their ends.
inline constexpr float kDefaultOvershoot = 1.70158f;

// A hand-made curve: progress in, eased progress out.
using EaseFunction = std::function<float(float)>;

// Exactly 0 at t <= 0 and exactly 1 at t >= 1 for every ease, so a finished tween sits on its end
// value; Back and Elastic leave [0, 1] in between. `overshoot` is read by the Back eases only.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
