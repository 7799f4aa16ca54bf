/*
 * Builds float, Vector2 and Color tweens over interface components by handing the current
 * TweenManager a getter and a setter that capture the component by reference, then setting that
 * same component as the tween's target. The manager holds the tween and advances it in its
 * per-frame Update, so these functions only register work and return a shared handle. The lambdas
 * own nothing: the component has to stay alive for as long as its tween may still call them. The
 * target is what TweenManager::Kill and IsTweening match on.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Tags the tween and hands it back, so each factory stays one expression. To has already put the
// tween in the manager's list by then.
std::shared_ptr<Tween> Targeted(std::shared_ptr<Tween> tween, Object& target) {
    tween->SetTarget(target);
    return tween;
}

// The axis is an index fixed at compile time: 0 is x, 1 is y.
template <int Axis>
std::shared_ptr<Tween> AnchorAxis(RectTransform& rect, float end, float duration) {
    return Targeted(CurrentTweens().To<float>([&rect] { return rect.anchoredPosition()[Axis]; },
                                              [&rect](const float& v) {
                                                  // Reads the position afresh for each write and
                                                  // replaces one axis, so the other keeps what other
                                                  // code gave it. With Axis 0, a position of (10, 40)
                                                  // and v = 25 gives (25, 40), which lets an x and a y
                                                  // tween share one rectangle.
                                                  Vector2 p = rect.anchoredPosition();
                                                  p[Axis] = v;
                                                  rect.SetAnchoredPosition(p);
                                              },
                                              end, duration),
                    rect);
}

}  // namespace

// Writes both axes at every step, so it overrides or is overridden by a single-axis tween running
// on the same rectangle.
std::shared_ptr<Tween> DOAnchorPos(RectTransform& rect, Vector2 end, float duration) {
    return Targeted(CurrentTweens().To<Vector2>([&rect] { return rect.anchoredPosition(); },
                                                [&rect](const Vector2& v) { rect.SetAnchoredPosition(v); }, end,
                                                duration),
                    rect);
}
std::shared_ptr<Tween> DOAnchorPosX(RectTransform& rect, float end, float duration) {
    return AnchorAxis<0>(rect, end, duration);
}
std::shared_ptr<Tween> DOAnchorPosY(RectTransform& rect, float end, float duration) {
    return AnchorAxis<1>(rect, end, duration);
}

std::shared_ptr<Tween> DOSizeDelta(RectTransform& rect, Vector2 end, float duration) {
    return Targeted(CurrentTweens().To<Vector2>([&rect] { return rect.size(); },
                                                [&rect](const Vector2& v) { rect.SetSize(v); }, end, duration),
                    rect);
}

std::shared_ptr<Tween> DOColor(Text& text, Color end, float duration) {
    return Targeted(CurrentTweens().To<Color>([&text] { return text.color(); },
                                              [&text](const Color& c) { text.SetColor(c); }, end, duration),
                    text);
}

std::shared_ptr<Tween> DOFade(Text& text, float endAlpha, float duration) {
    return Targeted(CurrentTweens().To<float>([&text] { return text.alpha(); },
                                              [&text](const float& a) { text.SetAlpha(a); }, endAlpha, duration),
                    text);
}

// Writes the whole color, alpha included. Beside a DOFade on the same image, the tween created
// later has the last word on alpha each frame.
std::shared_ptr<Tween> DOColor(Image& image, Color end, float duration) {
    return Targeted(CurrentTweens().To<Color>([&image] { return image.color; },
                                              [&image](const Color& c) { image.color = c; }, end, duration),
                    image);
}

// Touches the alpha channel alone, so a change of red, green or blue made meanwhile survives.
std::shared_ptr<Tween> DOFade(Image& image, float endAlpha, float duration) {
    return Targeted(CurrentTweens().To<float>([&image] { return image.color.a; },
                                              [&image](const float& a) { image.color.a = a; }, endAlpha, duration),
                    image);
}

std::shared_ptr<Tween> DOFillAmount(Image& image, float end, float duration) {
    return Targeted(CurrentTweens().To<float>([&image] { return image.fillAmount(); },
                                              [&image](const float& v) { image.SetFillAmount(v); }, end, duration),
                    image);
}

// Writes the raw field; CanvasGroup::AlphaOf clamps it on reading, so with an endAlpha of 1.5 the
// group counts as 1 there once the tween passes 1.
std::shared_ptr<Tween> DOFade(CanvasGroup& group, float endAlpha, float duration) {
    return Targeted(CurrentTweens().To<float>([&group] { return group.alpha; },
                                              [&group](const float& a) { group.alpha = a; }, endAlpha, duration),
                    group);
}

}  // namespace engine
