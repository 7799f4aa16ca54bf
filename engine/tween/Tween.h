#pragma once
// A tween drives one value from where it stands when it starts to an end value over a duration:
// eased, optionally delayed, looped, on scaled or unscaled time. The TweenManager advances every
// live one once per frame. Handles are shared_ptrs; dropping a handle neither pauses nor kills.
//
// Timeline of one tween: [delay][loop 0][loop 1]... Positions are accumulated in double and a
// frame that reaches the end (within Time::kDueEpsilon) lands on it exactly, so a 0.5 s tween at
// 60 fps finishes on frame 30 and sits on its end value, however the frame times round.
//
// Lifetime: a tween bound to a scene object (SetLink) or writing one (SetTarget, set by every
// shortcut) is killed, without touching it, once that object is destroyed or marked for
// destruction. Callbacks are dispatch boundaries: a throwing one is logged and the tween goes on.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

class Component;
class Object;
class Sequence;
class TweenManager;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // odd loops play backwards
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    // Only the manager makes tweens, always inside a shared_ptr.
    class Key {
        friend class TweenManager;
        Key() = default;
    };

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings, chainable: DOMove(t, p, 1)->SetEase(Ease::Linear)->OnComplete(...).
    // Those that shape the timeline (ease, delay, loops, relative) are meant to be set before the
    // first frame; later they apply from the next frame on.
    std::shared_ptr<Tween> SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    std::shared_ptr<Tween> SetEase(EaseFunction curve);
    std::shared_ptr<Tween> SetDelay(float seconds);
    // loops: 1 plays once, -1 (any negative) forever; 0 counts as 1.
    std::shared_ptr<Tween> SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled time, so a time scale of 0 (pause) does not stop it.
    std::shared_ptr<Tween> SetUpdate(bool unscaled);
    // Killed with `owner`; a null or dead Ref kills the tween on its next frame.
    std::shared_ptr<Tween> SetLink(Object& owner);
    template <class T>
    std::shared_ptr<Tween> SetLink(const Ref<T>& owner) {
        LinkTo(link_, Ref<Object>(owner.get()));
        return shared_from_this();
    }
    // The object the tween writes: found by TweenManager::Kill(target), and checked like a link.
    std::shared_ptr<Tween> SetTarget(Object& target);
    // false keeps a finished tween alive (idle) so that it can be restarted or rewound.
    std::shared_ptr<Tween> SetAutoKill(bool autoKill);
    // The end value is an offset from the start value (a rotation is applied after the start).
    std::shared_ptr<Tween> SetRelative(bool relative = true);

    std::shared_ptr<Tween> OnStart(Callback callback);         // once, when the delay is over
    std::shared_ptr<Tween> OnUpdate(Callback callback);        // every frame it moves
    std::shared_ptr<Tween> OnStepComplete(Callback callback);  // each finished loop
    std::shared_ptr<Tween> OnComplete(Callback callback);      // once at the end (never for endless loops)
    std::shared_ptr<Tween> OnKill(Callback callback);          // once, however it dies

    // Control. Kill(true) first completes the tween. A killed tween does nothing any more.
    void Kill(bool complete = false);
    // Jumps to the end and runs OnComplete; nothing for endless loops or a finished tween.
    void Complete();
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    void TogglePause() { paused_ = !paused_; }
    // Back to the start (delay included), showing the start value; Restart plays on, Rewind pauses.
    void Restart();
    void Rewind();

    // State.
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsPaused() const { return paused_; }
    bool IsNested() const { return nested_; }
    bool IsUnscaled() const { return unscaled_; }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return static_cast<int>(completedLoops_); }
    // Seconds, delay excluded; with loops, -1 for endless ones.
    float Duration(bool includeLoops = true) const;
    // Seconds played past the delay.
    float Elapsed(bool includeLoops = true) const;

protected:
    explicit Tween(double duration);

    // Reads the start value (first frame past the delay).
    virtual void Startup() {}
    // Shows the state at `local` seconds into loop `loop`.
    virtual void Render(int64_t loop, double local, bool silent) = 0;
    // Runs as the tween dies, before its OnKill.
    virtual void OnKilled() {}
    // Drops everything the tween holds (callbacks, accessors) once it is dead and unlisted.
    virtual void Release();

    // Eased progress for a linear one, exact at both ends.
    float EaseAt(double x) const;
    // Whether loop `loop` plays backwards.
    bool Backwards(int64_t loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }
    // Runs a callback at a dispatch boundary.
    void Fire(const Callback& callback, const char* where);

    double duration_;
    Ease ease_ = kDefaultEase;
    float overshoot_ = kDefaultOvershoot;
    EaseFunction curve_;
    bool relative_ = false;
    bool killed_ = false;

private:
    friend class TweenManager;
    friend class Sequence;

    // A scene object whose life bounds the tween's. `component` is the same object when it is a
    // component: its owner being marked for destruction counts too.
    struct Lifeline {
        bool set = false;
        Ref<Object> object;
        const Component* component = nullptr;
        bool Alive() const;
    };
    static void LinkTo(Lifeline& line, Ref<Object> object);

    // Moves to `to` seconds on the tween's own timeline (delay included).
    void GotoInternal(double to, bool silent);
    void Advance(double seconds);
    void KillNow();
    bool LinksAlive() const { return (!link_.set || link_.Alive()) && (!target_.set || target_.Alive()); }
    // Delay plus every loop; infinite for endless loops.
    double Span() const;

    double delay_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    double position_ = 0.0;  // seconds on the timeline, delay included
    int64_t completedLoops_ = 0;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool paused_ = false;
    bool started_ = false;    // Startup ran
    bool startFired_ = false; // OnStart ran
    bool touched_ = false;    // moved at least once (a sequence skips the ones it never reached)
    bool completed_ = false;
    bool nested_ = false;     // driven by a sequence, not by the manager
    Lifeline link_;
    Lifeline target_;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

// How each tweenable type is blended and offset.
template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
};
template <>
struct TweenTraits<double> {
    static double Lerp(double a, double b, float t) { return a + (b - a) * t; }
    static double Add(double a, double b) { return a + b; }
};
template <>
struct TweenTraits<int> {
    static int Lerp(int a, int b, float t);  // rounded to the nearest
    static int Add(int a, int b) { return a + b; }
};
template <>
struct TweenTraits<Vector2> {
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
};
template <>
struct TweenTraits<Vector3> {
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
};
template <>
struct TweenTraits<Color> {
    static Color Lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
    static Color Add(Color a, Color b) { return a + b; }
};
// The shortest way round; a relative end turns further from the start.
template <>
struct TweenTraits<Quaternion> {
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
    static Quaternion Add(Quaternion a, Quaternion b) { return a * b; }
};

// A value read through a getter and written through a setter.
template <class T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Key, Getter getter, Setter setter, T end, double duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end), endSetting_(end) {}

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

private:
    void Startup() override {
        start_ = getter_();
        end_ = relative_ ? TweenTraits<T>::Add(start_, endSetting_) : endSetting_;
    }
    void Render(int64_t loop, double local, bool) override {
        double x = duration_ > 0.0 ? local / duration_ : 1.0;
        if (Backwards(loop)) x = 1.0 - x;
        const float e = EaseAt(x);
        // The ends are written as given, not as a blend that may be an ulp off.
        if (e == 1.0f) setter_(end_);
        else if (e == 0.0f) setter_(start_);
        else setter_(TweenTraits<T>::Lerp(start_, end_, e));
    }
    void Release() override {
        Tween::Release();
        getter_ = nullptr;
        setter_ = nullptr;
    }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    T endSetting_;  // as given; a relative tween adds the start to it
};

}  // namespace engine
