/*
 * Works out where a rectangle lies on the screen by walking up to its root on each call, so a
 * change to an ancestor shows at the next read. Resolve does that walk and yields pivot, scale and
 * size, from which the other getters take their answers. SetSize and SetPosition go the other way,
 * solving for the sizeDelta_ or anchoredPosition_ that gives the wanted result under the present
 * parent.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

RectTransform::Resolved RectTransform::Resolve() const {
    // Depth of an interface tree is a handful of levels; no cache needed.
    const RectTransform* parent = parentRectTransform();
    if (!parent) {
        const Canvas* canvas = GetComponent<Canvas>();
        if (canvas && canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
            const Screen& screen = gameObject().engine().screen();
            const Vector2 pixels(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
            const float factor = canvas->scaleFactor();
            // An overlay root takes only its pivot from its own fields. On a 1920x1080 screen with
            // factor 2 and a centred pivot, this gives pivot (960, 540), scale 2 and size 960x540.
            return {Mul(pivot_, pixels), {factor, factor}, pixels / factor};
        }
        return {anchoredPosition_, scale_, sizeDelta_};
    }
    const Resolved p = parent->Resolve();
    const Vector2 parentMin = -Mul(parent->pivot_, p.size);
    const Vector2 span = anchorMax_ - anchorMin_;
    // In a parent 200 wide, anchors 0 and 1 with sizeDelta -20 give 180; with both anchors at 0.5
    // the span is 0 and sizeDelta alone is the size.
    const Vector2 size = Mul(p.size, span) + sizeDelta_;
    // The pivot's point in the anchor box, from the parent's pivot, in the parent's units.
    const Vector2 at = parentMin + Mul(p.size, anchorMin_ + Mul(span, pivot_)) + anchoredPosition_;
    // The rectangle's own scale_ enters the returned scale but not its pivot's place, which is why
    // scaling leaves the pivot where it is.
    return {p.pivot + Mul(p.scale, at), Mul(p.scale, scale_), size};
}

Vector2 RectTransform::size() const { return Resolve().size; }

void RectTransform::SetSize(Vector2 size) {
    const RectTransform* parent = parentRectTransform();
    if (!parent) {
        sizeDelta_ = size;
        return;
    }
    // Undoes the size step of Resolve: 150 wanted in a parent 200 wide with anchors 0 and 1 stores
    // -50.
    sizeDelta_ = size - Mul(parent->size(), anchorMax_ - anchorMin_);
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::position() const { return Resolve().pivot; }

void RectTransform::SetPosition(Vector2 screenPoint) {
    const RectTransform* parent = parentRectTransform();
    if (!parent) {
        anchoredPosition_ = screenPoint;
        return;
    }
    const Vector2 now = position();
    const Vector2 scale = parent->lossyScale();
    const Vector2 d = screenPoint - now;
    // Pixels become parent units: 30 pixels at parent scale 2 add 15. An axis whose parent scale
    // is 0 stays put instead of dividing by zero.
    anchoredPosition_ += Vector2(scale.x != 0.0f ? d.x / scale.x : 0.0f, scale.y != 0.0f ? d.y / scale.y : 0.0f);
}

Vector2 RectTransform::lossyScale() const { return Resolve().scale; }

Rect RectTransform::screenRect() const {
    const Resolved r = Resolve();
    // With the pivot at x = 100, pivot_.x 0, width 50 and scale -1, a.x is 100 and b.x is 50, so
    // the two need sorting.
    const Vector2 a = r.pivot + Mul(r.scale, -Mul(pivot_, r.size));
    const Vector2 b = a + Mul(r.scale, r.size);
    // A negative scale mirrors the rectangle; keep it a proper one.
    const Vector2 lo(std::min(a.x, b.x), std::min(a.y, b.y));
    const Vector2 hi(std::max(a.x, b.x), std::max(a.y, b.y));
    return {lo, hi - lo};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = screenRect();
    return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
            Vector3(r.xMax(), r.yMin())};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    return rect.screenRect().Contains(screenPoint);
}

}  // namespace engine
