#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// How far the content may move on one axis, in pixels, from where it is: [low, high]. Nothing for
// content that fits the view.
struct Travel {
    float low = 0.0f, high = 0.0f;
};
Travel AxisTravel(float contentMin, float contentSize, float viewMin, float viewSize) {
    if (contentSize <= viewSize) return {};
    // The content's min may go from viewMax - contentSize up to viewMin.
    return {viewMin + viewSize - contentSize - contentMin, viewMin - contentMin};
}

float Normalized(float contentMin, float contentSize, float viewMin, float viewSize) {
    const float range = contentSize - viewSize;
    return range > 0.0f ? (viewMin - contentMin) / range : 0.0f;
}

}  // namespace

Rect ScrollRect::ViewRect() const {
    if (const RectTransform* v = viewport.get()) return v->screenRect();
    if (const RectTransform* own = GetComponent<RectTransform>()) return own->screenRect();
    return {};
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.get();
    if (!c) return {};
    const Rect cr = c->screenRect();
    const Rect vr = ViewRect();
    return {Normalized(cr.xMin(), cr.width, vr.xMin(), vr.width), Normalized(cr.yMin(), cr.height, vr.yMin(), vr.height)};
}

void ScrollRect::MoveContent(Vector2 pixels) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect cr = c->screenRect();
    const Rect vr = ViewRect();
    Vector2 move{};
    if (horizontal) {
        const Travel t = AxisTravel(cr.xMin(), cr.width, vr.xMin(), vr.width);
        move.x = std::clamp(pixels.x, t.low, t.high);
    }
    if (vertical) {
        const Travel t = AxisTravel(cr.yMin(), cr.height, vr.yMin(), vr.height);
        move.y = std::clamp(pixels.y, t.low, t.high);
    }
    if (move.x == 0.0f && move.y == 0.0f) return;
    // Pixels to the units of the content's parent, where its anchored position lives.
    const RectTransform* parent = c->parentRectTransform();
    const Vector2 scale = parent ? parent->lossyScale() : Vector2{1.0f, 1.0f};
    const Vector2 units(scale.x != 0.0f ? move.x / scale.x : 0.0f, scale.y != 0.0f ? move.y / scale.y : 0.0f);
    c->SetAnchoredPosition(c->anchoredPosition() + units);
    onValueChanged.InvokeGuarded("ScrollRect.onValueChanged", normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    const RectTransform* c = content.get();
    if (!c) return;
    const Rect cr = c->screenRect();
    const Rect vr = ViewRect();
    // The content's min that shows the asked position, minus where it is.
    auto offset = [](float value, float contentMin, float contentSize, float viewMin, float viewSize) {
        const float range = contentSize - viewSize;
        if (!(range > 0.0f) || value != value) return 0.0f;
        return viewMin - std::clamp(value, 0.0f, 1.0f) * range - contentMin;
    };
    MoveContent({offset(position.x, cr.xMin(), cr.width, vr.xMin(), vr.width),
                 offset(position.y, cr.yMin(), cr.height, vr.yMin(), vr.height)});
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    const RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    // From the press, so the content stays under the finger past the drag threshold too.
    pointerStart_ = eventData.pressPosition;
    contentStart_ = c->screenRect();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    const Rect now = c->screenRect();
    // Where the drag puts the content's corner, from where it started; then the step from here.
    const Vector2 wanted = contentStart_.min() + (eventData.position - pointerStart_);
    MoveContent(wanted - now.min());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() { dragging_ = false; }

}  // namespace engine
