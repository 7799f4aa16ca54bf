/*
 * Turns calls on a transform into tweens: the current manager gets a getter, a setter, an end
 * value and a duration, and the transform becomes the tween's target. The getter runs on the first
 * frame past the delay, not at the call, so motion starts from wherever the transform stands by
 * then. DOFade and DOColor take the caller's accessors instead and set no target.
 */
#include "engine/tween/Shortcuts.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Getters and setters hold the transform by reference; the target check keeps them from ever
// running once its object is gone.
std::shared_ptr<Tween> Targeted(std::shared_ptr<Tween> tween, Transform& t) {
    tween->SetTarget(t);
    return tween;
}

// The setter reads the whole position again on each write and replaces one component, so tweens on
// different axes can run together without undoing each other. From (1, 2, 3), an x tween to 5
// writes (3, 2, 3) at eased progress 0.5.
template <int Axis>
std::shared_ptr<Tween> MoveAxis(Transform& t, float end, float duration) {
    return Targeted(CurrentTweens().To<float>([&t] { return t.position()[Axis]; },
                                              [&t](const float& v) {
                                                  Vector3 p = t.position();
                                                  p[Axis] = v;
                                                  t.SetPosition(p);
                                              },
                                              end, duration),
                    t);
}

// Same read-modify-write as MoveAxis, but on the local position, so the end value is relative to
// the parent.
template <int Axis>
std::shared_ptr<Tween> LocalMoveAxis(Transform& t, float end, float duration) {
    return Targeted(CurrentTweens().To<float>([&t] { return t.localPosition()[Axis]; },
                                              [&t](const float& v) {
                                                  Vector3 p = t.localPosition();
                                                  p[Axis] = v;
                                                  t.SetLocalPosition(p);
                                              },
                                              end, duration),
                    t);
}

}  // namespace

std::shared_ptr<Sequence> CreateSequence() { return CurrentTweens().CreateSequence(); }

std::shared_ptr<Tween> DOMove(Transform& t, Vector3 end, float duration) {
    return Targeted(CurrentTweens().To<Vector3>([&t] { return t.position(); },
                                                [&t](const Vector3& v) { t.SetPosition(v); }, end, duration),
                    t);
}
std::shared_ptr<Tween> DOMoveX(Transform& t, float end, float duration) { return MoveAxis<0>(t, end, duration); }
std::shared_ptr<Tween> DOMoveY(Transform& t, float end, float duration) { return MoveAxis<1>(t, end, duration); }
std::shared_ptr<Tween> DOMoveZ(Transform& t, float end, float duration) { return MoveAxis<2>(t, end, duration); }

std::shared_ptr<Tween> DOLocalMove(Transform& t, Vector3 end, float duration) {
    return Targeted(CurrentTweens().To<Vector3>([&t] { return t.localPosition(); },
                                                [&t](const Vector3& v) { t.SetLocalPosition(v); }, end, duration),
                    t);
}
std::shared_ptr<Tween> DOLocalMoveX(Transform& t, float end, float duration) {
    return LocalMoveAxis<0>(t, end, duration);
}
std::shared_ptr<Tween> DOLocalMoveY(Transform& t, float end, float duration) {
    return LocalMoveAxis<1>(t, end, duration);
}
std::shared_ptr<Tween> DOLocalMoveZ(Transform& t, float end, float duration) {
    return LocalMoveAxis<2>(t, end, duration);
}

std::shared_ptr<Tween> DORotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    // A quaternion keeps no count of turns: an end of 360 degrees is the same rotation as 0, so
    // from 0 nothing moves. SetRelative also differs by mode: here the rotations are multiplied,
    // below the angles are added.
    if (mode == RotateMode::Fast) return DORotateQuaternion(t, Quaternion::Euler(endEuler), duration);
    // The angles blend as plain numbers from whatever eulerAngles() reports at the start. From 350
    // to 10, progress 0.5 gives 180: the turn goes back through 340 degrees, not forward through
    // 20.
    return Targeted(CurrentTweens().To<Vector3>([&t] { return t.eulerAngles(); },
                                                [&t](const Vector3& e) { t.SetEulerAngles(e); }, endEuler, duration),
                    t);
}

std::shared_ptr<Tween> DOLocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Fast) return DOLocalRotateQuaternion(t, Quaternion::Euler(endEuler), duration);
    return Targeted(CurrentTweens().To<Vector3>([&t] { return t.localEulerAngles(); },
                                                [&t](const Vector3& e) { t.SetLocalEulerAngles(e); }, endEuler,
                                                duration),
                    t);
}

std::shared_ptr<Tween> DORotateQuaternion(Transform& t, Quaternion end, float duration) {
    return Targeted(CurrentTweens().To<Quaternion>([&t] { return t.rotation(); },
                                                   [&t](const Quaternion& q) { t.SetRotation(q); }, end, duration),
                    t);
}

std::shared_ptr<Tween> DOLocalRotateQuaternion(Transform& t, Quaternion end, float duration) {
    return Targeted(CurrentTweens().To<Quaternion>([&t] { return t.localRotation(); },
                                                   [&t](const Quaternion& q) { t.SetLocalRotation(q); }, end,
                                                   duration),
                    t);
}

std::shared_ptr<Tween> DOScale(Transform& t, Vector3 end, float duration) {
    return Targeted(CurrentTweens().To<Vector3>([&t] { return t.localScale(); },
                                                [&t](const Vector3& v) { t.SetLocalScale(v); }, end, duration),
                    t);
}

std::shared_ptr<Tween> DOScale(Transform& t, float end, float duration) {
    return DOScale(t, Vector3(end, end, end), duration);
}

// Whatever the accessors capture must outlive the tween unless the caller adds a link or target.
// An empty accessor throws when first called, which kills the tween.
std::shared_ptr<Tween> DOFade(std::function<float()> getAlpha, std::function<void(const float&)> setAlpha, float end,
                              float duration) {
    return CurrentTweens().To<float>(std::move(getAlpha), std::move(setAlpha), end, duration);
}

std::shared_ptr<Tween> DOColor(std::function<Color()> getColor, std::function<void(const Color&)> setColor, Color end,
                               float duration) {
    return CurrentTweens().To<Color>(std::move(getColor), std::move(setColor), end, duration);
}

// Matches by object address, so pass the same Transform the shortcut was given. Tweens inside a
// sequence are found too, but `complete` does not move those or endless ones to an end; they stop
// where they are.
int DOKill(const Object& target, bool complete) { return CurrentTweens().Kill(target, complete); }

}  // namespace engine
