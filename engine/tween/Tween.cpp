/*
 * Runs a tween's timeline. The setters only store settings; playing, completing and restarting a
 * started tween go through GotoInternal, which checks the linked objects, places the position in a
 * loop, renders it and then fires callbacks. Any callback or setter may kill the tween, so killed_
 * is tested again after each step. KillNow marks the death at once, while Release drops the
 * callbacks later, when the manager lets go of the tween.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

// The difference is taken in double so that two distant ints cannot overflow. Halves round away
// from zero: 0 to 5 at 0.5 gives 2.5, so 3.
int TweenTraits<int>::Lerp(int a, int b, float t) {
    return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * t));
}

// The argument order matters: std::max keeps its first argument when the comparison is false, so
// NaN becomes 0 just as a negative duration does.
Tween::Tween(double duration) : duration_(std::max(0.0, duration)) {}

bool Tween::Lifeline::Alive() const {
    // `component` is a raw pointer to this same object, so it may only be followed once the Ref
    // has proved the object still exists.
    const Object* o = object.get();
    if (!o || o->IsMarkedForDestroy()) return false;
    // A component's own flag is only set when it is destroyed by itself; its object's counts too.
    return !component || !component->gameObject().IsMarkedForDestroy();
}

void Tween::LinkTo(Lifeline& line, Ref<Object> object) {
    line.set = true;
    line.component = dynamic_cast<const Component*>(object.get());
    line.object = std::move(object);
}

std::shared_ptr<Tween> Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    // EaseAt prefers a curve over the named ease, so an old curve has to go for this one to take
    // effect.
    curve_ = nullptr;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetEase(EaseFunction curve) {
    curve_ = std::move(curve);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetDelay(float seconds) {
    // An infinite delay would make Span infinite, and the tween would then pass for an endless
    // one.
    delay_ = std::isfinite(seconds) ? std::max(0.0, double(seconds)) : 0.0;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLoops(int loops, LoopType type) {
    // A sequence cannot wait for an endless child: nested tweens play their loops once.
    loops_ = loops < 0 ? (nested_ ? 1 : -1) : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLink(Object& owner) {
    LinkTo(link_, Ref<Object>(&owner));
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetTarget(Object& target) {
    LinkTo(target_, Ref<Object>(&target));
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetRelative(bool relative) {
    relative_ = relative;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return shared_from_this();
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(duration_);
    if (loops_ < 0) return -1.0f;
    return static_cast<float>(duration_ * loops_);
}

float Tween::Elapsed(bool includeLoops) const {
    const double played = std::max(0.0, position_ - delay_);
    if (includeLoops || duration_ <= 0.0) return static_cast<float>(played);
    // At the end completedLoops_ already counts the last loop, so the subtraction below would give
    // 0. With a 1 s delay and three 2 s loops, position 6 gives 5 - 2 * 2 = 1, and position 7
    // gives 2 here.
    if (completed_) return static_cast<float>(duration_);
    return static_cast<float>(played - static_cast<double>(completedLoops_) * duration_);
}

double Tween::Span() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + duration_ * loops_;
}

float Tween::EaseAt(double x) const {
    // Written as a negation so that NaN also lands on 0. Both ends bypass the curve, so a custom
    // one cannot shift the start or end value.
    if (!(x > 0.0)) return 0.0f;
    if (x >= 1.0) return 1.0f;
    if (curve_) return curve_(static_cast<float>(x));
    return Evaluate(ease_, static_cast<float>(x), overshoot_);
}

void Tween::Fire(const Callback& callback, const char* where) {
    if (callback) Guarded(where, callback);
}

void Tween::GotoInternal(double to, bool silent) {
    if (killed_) return;
    touched_ = true;
    if (!LinksAlive()) {
        KillNow();
        return;
    }
    const double span = Span();
    to = std::max(0.0, to);
    const bool toEnd = std::isfinite(span) && to >= span - Time::kDueEpsilon;
    if (toEnd) to = span;
    position_ = to;

    // Still waiting: no callback fires, and a tween that never started writes nothing.
    if (to + Time::kDueEpsilon < delay_) {
        completed_ = false;
        completedLoops_ = 0;
        // Rewound into the delay after it had played: show the start again.
        if (started_) {
            try {
                Render(0, 0.0, true);
            } catch (...) {
                LogUnhandled("a tween");
                KillNow();
            }
        }
        return;
    }

    int64_t loop = 0;
    double local = 0.0;
    if (toEnd) {
        // The end belongs to the last loop at full length, not to a new loop at 0. Three loops
        // give loop 2, which shows the end value; two Yoyo loops give loop 1, played backwards,
        // which finishes on the start value.
        loop = std::max(loops_, 1) - 1;
        local = duration_;
    } else if (duration_ > 0.0) {
        const double played = std::max(0.0, to - delay_);
        // A frame a hair short of a loop boundary counts as the next loop. Its local time then
        // comes out slightly negative, which the clamp below turns into 0.
        loop = static_cast<int64_t>(std::floor((played + Time::kDueEpsilon) / duration_));
        local = std::clamp(played - static_cast<double>(loop) * duration_, 0.0, duration_);
    }
    // else: endless loops of nothing; it sits on its end value.

    try {
        // The start value is read once; Restart leaves started_ set, so a replay uses the same
        // start.
        if (!started_) {
            started_ = true;
            Startup();
        }
        Render(loop, local, silent);
    } catch (...) {
        // A getter or setter that throws would throw every frame: log it once and stop.
        LogUnhandled("a tween");
        KillNow();
        return;
    }
    if (killed_) return;

    const int64_t loopsBefore = completedLoops_;
    completedLoops_ = toEnd ? std::max(loops_, 1) : loop;
    const bool wasComplete = completed_;
    completed_ = toEnd;
    // Loop count and completion are stored before this return, so a silent move keeps the state
    // right, and callbacks see it already updated.
    if (silent) return;

    if (!startFired_) {
        startFired_ = true;
        Fire(onStart_, "a tween's OnStart");
        if (killed_) return;
    }
    Fire(onUpdate_, "a tween's OnUpdate");
    if (killed_) return;
    if (completedLoops_ > loopsBefore) {
        Fire(onStepComplete_, "a tween's OnStepComplete");
        if (killed_) return;
    }
    if (toEnd && !wasComplete) Fire(onComplete_, "a tween's OnComplete");
}

void Tween::Advance(double seconds) {
    GotoInternal(position_ + seconds, false);
    // completed_ is read after the callbacks, so a tween restarted from its own OnComplete lives
    // on.
    if (!killed_ && completed_ && autoKill_) KillNow();
}

void Tween::KillNow() {
    if (killed_) return;
    // Set before the hooks run, so a Kill from inside them returns at once and OnKill fires only
    // once.
    killed_ = true;
    OnKilled();
    Fire(onKill_, "a tween's OnKill");
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    auto self = shared_from_this();  // a callback may drop the last handle
    if (complete) Complete();
    KillNow();
}

void Tween::Complete() {
    if (killed_ || nested_ || completed_ || loops_ < 0) return;
    auto self = shared_from_this();
    // Jumps over any remaining delay and ignores pause. A tween that never started reads its start
    // value and fires OnStart on the way.
    GotoInternal(Span(), false);
    if (!killed_ && completed_ && autoKill_) KillNow();
}

void Tween::Restart() {
    if (killed_ || nested_) return;
    auto self = shared_from_this();
    // An unstarted tween has shown nothing yet; going through GotoInternal with no delay would
    // read its start value too early.
    if (started_) GotoInternal(0.0, true);
    else position_ = 0.0;
    if (killed_) return;
    // With no delay and no duration, position 0 is also the end, so GotoInternal has just marked
    // the tween complete; clearing that lets it play again.
    completed_ = false;
    completedLoops_ = 0;
    paused_ = false;
}

void Tween::Rewind() {
    Restart();
    // Must follow Restart, which clears the pause.
    paused_ = true;
}

void Tween::Release() {
    // A callback that captured its own tween's handle would keep it alive forever; clearing breaks
    // that cycle.
    onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
    curve_ = nullptr;
}

}  // namespace engine
