#pragma once
// Owns and advances the live tweens. The engine calls Update once per frame, after the LateUpdate
// hooks and late-frame streams: every live tween moves by that frame's scaled or unscaled time, in
// the order the tweens were created. A tween created during the pass (in a tween callback) first
// moves on the next frame; one created earlier in the frame moves in this frame's pass.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Time;

class TweenManager {
public:
    explicit TweenManager(Time& time);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A tween of whatever the getter reads and the setter writes.
    template <class T>
    std::shared_ptr<Tween> To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration) {
        return Add(std::make_shared<Tweener<T>>(Tween::Key{}, std::move(getter), std::move(setter), end,
                                                static_cast<double>(duration)));
    }
    std::shared_ptr<Sequence> CreateSequence();

    // Loop side: one frame.
    void Update();

    // Kills the tweens whose target is `target`, nested ones included. Returns how many.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    // A live tween (or a sequence holding one) targets it.
    bool IsTweening(const Object& target) const;
    // Live tweens the manager advances itself (sequences count once, their children not at all).
    std::size_t ActiveCount() const;

    // Engine shutdown: drops every tween without a callback, since the scene they point at is gone.
    void Clear();

private:
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        tweens_.push_back(tween);
        return tween;
    }

    Time& time_;
    double lastScaled_;
    double lastUnscaled_;
    bool updating_ = false;
    std::vector<std::shared_ptr<Tween>> tweens_;  // creation order
};

// The tweens of the running engine (Engine::Current()).
TweenManager& CurrentTweens();

}  // namespace engine
