#pragma once
// Tweens of the usual things, on the running engine's manager. Each one on a transform targets it:
// the tween dies with the transform's object and is found by DOKill(transform).
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Object;
class Transform;

enum class RotateMode {
    Fast,           // the shortest way, never more than half a turn
    FastBeyond360,  // Euler angles blended as given, so 0 -> 360 is a full turn
};

// Any value: float, double, int, Vector2, Vector3, Color or Quaternion, chosen by the end value.
template <class T>
std::shared_ptr<Tween> To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(const T&)>> setter, T end, float duration) {
    return CurrentTweens().To<T>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Sequence> CreateSequence();

std::shared_ptr<Tween> DOMove(Transform& t, Vector3 end, float duration);
std::shared_ptr<Tween> DOMoveX(Transform& t, float end, float duration);
std::shared_ptr<Tween> DOMoveY(Transform& t, float end, float duration);
std::shared_ptr<Tween> DOMoveZ(Transform& t, float end, float duration);
std::shared_ptr<Tween> DOLocalMove(Transform& t, Vector3 end, float duration);
std::shared_ptr<Tween> DOLocalMoveX(Transform& t, float end, float duration);
std::shared_ptr<Tween> DOLocalMoveY(Transform& t, float end, float duration);
std::shared_ptr<Tween> DOLocalMoveZ(Transform& t, float end, float duration);

// Euler angles in degrees.
std::shared_ptr<Tween> DORotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tween> DOLocalRotate(Transform& t, Vector3 endEuler, float duration,
                                     RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tween> DORotateQuaternion(Transform& t, Quaternion end, float duration);
std::shared_ptr<Tween> DOLocalRotateQuaternion(Transform& t, Quaternion end, float duration);

// Local scale.
std::shared_ptr<Tween> DOScale(Transform& t, Vector3 end, float duration);
std::shared_ptr<Tween> DOScale(Transform& t, float end, float duration);

// An alpha (a canvas group's, a label's) through its accessors; target it with SetTarget/SetLink.
std::shared_ptr<Tween> DOFade(std::function<float()> getAlpha, std::function<void(const float&)> setAlpha, float end,
                              float duration);
std::shared_ptr<Tween> DOColor(std::function<Color()> getColor, std::function<void(const Color&)> setColor, Color end,
                               float duration);

// Kills every tween that targets `target`; returns how many.
int DOKill(const Object& target, bool complete = false);

}  // namespace engine
