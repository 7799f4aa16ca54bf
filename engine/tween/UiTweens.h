#pragma once
// Tweens of interface elements: rectangles, labels, images and canvas groups. Each targets the component it writes.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Image;
class RectTransform;
class Text;

std::shared_ptr<Tween> DOAnchorPos(RectTransform& rect, Vector2 end, float duration);
std::shared_ptr<Tween> DOAnchorPosX(RectTransform& rect, float end, float duration);
std::shared_ptr<Tween> DOAnchorPosY(RectTransform& rect, float end, float duration);
// Width and height.
std::shared_ptr<Tween> DOSizeDelta(RectTransform& rect, Vector2 end, float duration);

std::shared_ptr<Tween> DOColor(Text& text, Color end, float duration);
std::shared_ptr<Tween> DOFade(Text& text, float endAlpha, float duration);

std::shared_ptr<Tween> DOColor(Image& image, Color end, float duration);
std::shared_ptr<Tween> DOFade(Image& image, float endAlpha, float duration);
std::shared_ptr<Tween> DOFillAmount(Image& image, float end, float duration);

// The group's alpha, which fades everything under it.
std::shared_ptr<Tween> DOFade(CanvasGroup& group, float endAlpha, float duration);

}  // namespace engine
